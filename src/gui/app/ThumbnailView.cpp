#include "gui/app/ThumbnailView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollBar>

#include "gui/app/SizeTexts.h"
#include "gui/app/ThumbnailImage.h"

namespace tolvane::gui {

namespace {

const QColor kNavy(0, 0, 0x80);

}  // namespace

ThumbnailView::ThumbnailView(QWidget* parent) : QScrollArea(parent), container_(new QWidget) {
    setObjectName(QStringLiteral("scbList"));
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::StyledPanel);
    container_->setObjectName(QStringLiteral("scbListContents"));
    container_->resize(0, 0);
    setWidget(container_);
    verticalScrollBar()->setSingleStep(kRowPitch / 4);
    // The view takes the keyboard as a whole; its check boxes are toggled with Space.
    setFocusPolicy(Qt::StrongFocus);
}

QFrame* ThumbnailView::panelAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<size_t>(index)].panel : nullptr;
}
QCheckBox* ThumbnailView::checkBoxAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<size_t>(index)].check : nullptr;
}
QLabel* ThumbnailView::imageAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<size_t>(index)].image : nullptr;
}
QString ThumbnailView::fullPathAt(int index) const {
    const QLabel* image = imageAt(index);
    return image ? image->toolTip() : QString();
}
QString ThumbnailView::sizeTextAt(int index) const {
    const QCheckBox* check = checkBoxAt(index);
    return check ? check->toolTip() : QString();
}
QString ThumbnailView::fileSizeTextAt(int index) const {
    const QFrame* panel = panelAt(index);
    return panel ? panel->toolTip() : QString();
}

int ThumbnailView::columnsForWidth() const {
    // A box narrower than one panel still shows one column rather than none.
    return std::max(1, viewport()->width() / kPanelWidth);
}

void ThumbnailView::clearAll() {
    for (Item& item : items_) delete item.panel;  // frees its check box and picture with it
    items_.clear();
    highlighted_ = -1;
    updateContainerSize();
}

void ThumbnailView::append(const QString& fullPath, const QString& fileName, const QString& fileSizeText,
                           const platform::Thumbnail& thumbnail) {
    if (items_.empty()) columns_ = columnsForWidth();
    const int index = count();
    Item item;
    item.panel = new QFrame(container_);
    item.panel->setObjectName(QStringLiteral("panItem%1").arg(index));
    item.panel->setAutoFillBackground(true);
    item.panel->setToolTip(fileSizeText);
    // A screen reader names the tile and its picture by the file, as the eye does.
    item.panel->setAccessibleName(fileName);
    item.panel->setAccessibleDescription(fileSizeText);
    item.panel->resize(kPanelWidth, kPanelHeight);
    item.panel->setProperty("thumbIndex", index);
    item.panel->installEventFilter(this);

    item.image = new ThumbnailImage(this, index, item.panel);
    item.image->setGeometry(3, 5, kPictureBox.width(), kPictureBox.height());
    item.image->setToolTip(fullPath);
    item.image->setAccessibleName(QStringLiteral("Picture of %1").arg(fileName));
    item.image->setAccessibleDescription(ImageSizeText(thumbnail.width, thumbnail.height));
    item.image->setPixmap(QPixmap::fromImage(thumbnail.picture));

    item.check = new QCheckBox(fileName, item.panel);
    item.check->setObjectName(QStringLiteral("chkItem%1").arg(index));
    item.check->setToolTip(ImageSizeText(thumbnail.width, thumbnail.height));
    item.check->setAutoFillBackground(true);
    item.check->setFocusPolicy(Qt::NoFocus);
    item.check->setGeometry(3, 76, 100, item.check->sizeHint().height());
    connect(item.check, &QCheckBox::toggled, this, [this, index]() { ThumbCheckChange(index); });

    items_.push_back(item);
    paintItem(item, false);
    place(index);
    updateContainerSize();
    item.panel->show();
}

void ThumbnailView::trimTo(int keep) {
    keep = std::max(0, keep);
    while (count() > keep) {
        delete items_.back().panel;
        items_.pop_back();
    }
    if (highlighted_ >= count()) highlighted_ = -1;
    updateContainerSize();
}

void ThumbnailView::place(int index) {
    Item& item = items_[static_cast<size_t>(index)];
    // The panels live in the scrolled contents, so the scroll position is kept for free.
    item.panel->move((index % columns_) * kColumnPitch, (index / columns_) * kRowPitch);
}

void ThumbnailView::updateContainerSize() {
    const int rows = (count() + columns_ - 1) / columns_;
    const int usedColumns = std::min(count(), columns_);
    const int width = usedColumns > 0 ? (usedColumns - 1) * kColumnPitch + kPanelWidth : 0;
    const int height = rows > 0 ? (rows - 1) * kRowPitch + kPanelHeight : 0;
    container_->resize(width, height);
}

void ThumbnailView::ArrangeThumbnails() {
    columns_ = columnsForWidth();
    for (int i = 0; i < count(); ++i) place(i);
    updateContainerSize();
    viewport()->update();
}

void ThumbnailView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (columnsForWidth() != columns_) ArrangeThumbnails();
}

int ThumbnailView::keyboardTarget(int key) const {
    const int last = count() - 1;
    const int current = highlighted_;
    if (current < 0) return key == Qt::Key_End ? last : 0;  // the first key press lands on a thumbnail
    const int rowsPerPage = std::max(1, viewport()->height() / kRowPitch);
    switch (key) {
        case Qt::Key_Left:
            return std::max(0, current - 1);
        case Qt::Key_Right:
            return std::min(last, current + 1);
        case Qt::Key_Up:
            return current >= columns_ ? current - columns_ : current;
        // From the row above a shorter last row, Down lands on the last thumbnail.
        case Qt::Key_Down:
            return current / columns_ < last / columns_ ? std::min(last, current + columns_) : current;
        case Qt::Key_PageUp:
            return std::max(current % columns_, current - rowsPerPage * columns_);
        case Qt::Key_PageDown:
            return std::min(last, current + rowsPerPage * columns_);
        case Qt::Key_Home:
            return 0;
        case Qt::Key_End:
            return last;
        default:
            return -1;
    }
}

void ThumbnailView::keyPressEvent(QKeyEvent* event) {
    if (count() == 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Space:
            if (QCheckBox* box = checkBoxAt(highlighted_)) box->toggle();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (highlighted_ >= 0) emit openRequested(fullPathAt(highlighted_));
            return;
        default:
            break;
    }
    const int target = keyboardTarget(event->key());
    if (target < 0) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    if (target != highlighted_) highlight(target);
    ensureWidgetVisible(panelAt(target), 0, 0);
}

void ThumbnailView::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuWanted(event->globalPos());
    event->accept();
}

bool ThumbnailView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const QVariant index = watched->property("thumbIndex");
        if (index.isValid()) ThumbPanelClick(index.toInt());
    }
    return QScrollArea::eventFilter(watched, event);
}

void ThumbnailView::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() != QEvent::PaletteChange && event->type() != QEvent::StyleChange) return;
    // After the whole restyle: a new style sheet gives the items back the palettes they had
    // before the previous one, so colours set now would be lost.
    if (recolourQueued_) return;
    recolourQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            recolourQueued_ = false;
            for (size_t i = 0; i < items_.size(); ++i) paintItem(items_[i], isNavy(static_cast<int>(i)));
        },
        Qt::QueuedConnection);
}

void ThumbnailView::paintItem(const Item& item, bool navy) {
    const QColor face = palette().color(QPalette::Button);
    const QColor background = navy ? kNavy : face;
    QPalette panelPalette = item.panel->palette();
    panelPalette.setColor(QPalette::Window, background);
    item.panel->setPalette(panelPalette);
    QPalette imagePalette = item.image->palette();
    imagePalette.setColor(QPalette::Window, background);
    item.image->setPalette(imagePalette);
    // The check box keeps the button face under its text so the name stays readable.
    QPalette checkPalette = item.check->palette();
    checkPalette.setColor(QPalette::Window, face);
    checkPalette.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    item.check->setPalette(checkPalette);
}

bool ThumbnailView::isNavy(int index) const {
    const QFrame* panel = panelAt(index);
    return panel && panel->palette().color(QPalette::Window) == kNavy;
}

void ThumbnailView::highlight(int index) {
    if (index < 0 || index >= count()) return;
    if (highlighted_ >= 0 && highlighted_ < count() && highlighted_ != index)
        paintItem(items_[static_cast<size_t>(highlighted_)], false);
    highlighted_ = index;
    paintItem(items_[static_cast<size_t>(index)], true);
    emit previewRequested(fullPathAt(index));
}

void ThumbnailView::ThumbPanelClick(int index) { highlight(index); }

void ThumbnailView::ThumbImageClick(int index) { highlight(index); }

void ThumbnailView::ThumbImageDblClick(int index) { emit openRequested(fullPathAt(index)); }

void ThumbnailView::ThumbCheckChange(int index) {
    highlight(index);
    emit checkChanged(index);
}

}  // namespace tolvane::gui

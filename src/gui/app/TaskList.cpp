#include "gui/app/TaskList.h"

#include "core/imaging/FileNames.h"
#include "gui/app/SizeTexts.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>

namespace tolvane::gui {

namespace {

constexpr int kIdentityRole = Qt::UserRole + 1;

}  // namespace

TaskList::TaskList(QWidget* parent) : QTableWidget(0, kColumnCount, parent) {
    setObjectName(QStringLiteral("ltvList"));
    setHorizontalHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Path"), QStringLiteral("Size"),
                               QStringLiteral("File Size "), QStringLiteral("Status")});
    const int widths[kColumnCount] = {130, 230, 100, 120, 70};
    for (int column = 0; column < kColumnCount; ++column)
        setColumnWidth(column, widths[column]);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

QString TaskList::cellText(int row, Column column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

QString TaskList::fullPathAt(int index) const { return cellText(index, kPath) + cellText(index, kFileName); }

QStringList TaskList::fullPaths() const {
    QStringList paths;
    paths.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        paths << fullPathAt(row);
    return paths;
}

QString TaskList::IdentityOf(const QString& fullPath) {
    const QFileInfo info(fullPath);
    const QString canonical = info.canonicalFilePath();  // empty when the file does not exist
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool TaskList::IsInTaskList(const QString& fullPath) const { return identities_.contains(IdentityOf(fullPath)); }

bool TaskList::AddFileToTaskList(const QString& fullPath) {
    if (IsInTaskList(fullPath))
        return false;
    appendRow(fullPath, ImageSizeText(fullPath), FileSizeText(fullPath));
    return true;
}

bool TaskList::AddThumbToTaskList(const QString& fullPath, const QString& sizeText, const QString& fileSizeText) {
    if (IsInTaskList(fullPath))
        return false;
    appendRow(fullPath, sizeText, fileSizeText);
    return true;
}

void TaskList::appendRow(const QString& fullPath, const QString& sizeText, const QString& fileSizeText) {
    const QString absolute = QFileInfo(fullPath).absoluteFilePath();
    const QString name = imaging::FileNamePart(absolute);
    const QString folder = imaging::EnsureTrailingSeparator(absolute.left(absolute.size() - name.size()));
    const QString identity = IdentityOf(fullPath);
    const int row = rowCount();
    insertRow(row);
    const QString texts[kColumnCount] = {name, folder, sizeText, fileSizeText, QStringLiteral("Ready")};
    for (int column = 0; column < kColumnCount; ++column)
        setItem(row, column, new QTableWidgetItem(texts[column]));
    item(row, kFileName)->setData(kIdentityRole, identity);
    identities_.insert(identity);
}

int TaskList::firstSelectedRow() const {
    const QList<int> rows = selectedRowIndexes();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<int> TaskList::selectedRowIndexes() const {
    QList<int> rows;
    const QModelIndexList selected = selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TaskList::exchangeRows(int first, int second) {
    // Only the contents move: the selection stays on the same row positions.
    for (int column = 0; column < kColumnCount; ++column) {
        QTableWidgetItem* a = takeItem(first, column);
        QTableWidgetItem* b = takeItem(second, column);
        setItem(first, column, b);
        setItem(second, column, a);
    }
}

void TaskList::moveCurrentUp() {
    if (currentTaskRow_ <= 0 || currentTaskRow_ >= rowCount())
        return;
    exchangeRows(currentTaskRow_, currentTaskRow_ - 1);
    --currentTaskRow_;
}

void TaskList::moveCurrentDown() {
    if (currentTaskRow_ < 0 || currentTaskRow_ >= rowCount() - 1)
        return;
    exchangeRows(currentTaskRow_, currentTaskRow_ + 1);
    ++currentTaskRow_;
}

bool TaskList::removeSelected() {
    const QList<int> rows = selectedRowIndexes();
    if (rows.isEmpty())
        return false;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (const QTableWidgetItem* cell = item(*it, kFileName))
            identities_.remove(cell->data(kIdentityRole).toString());
        removeRow(*it);
    }
    currentTaskRow_ = -1;
    return true;
}

void TaskList::clearEntries() {
    setRowCount(0);
    identities_.clear();
    currentTaskRow_ = -1;
}

void TaskList::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    const int first = firstSelectedRow();
    if (first < 0)
        return;
    currentTaskRow_ = first;  // any button, so a right click before the popup counts too
    if (event->button() == Qt::LeftButton)
        emit previewRequested(fullPathAt(first));
}

void TaskList::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    const int first = firstSelectedRow();
    if (first >= 0)
        emit openRequested(fullPathAt(first));
}

bool TaskList::IsAcceptable(const QMimeData* data) {
    return data && (data->hasFormat(QLatin1String(kFileListMime)) || data->hasFormat(QLatin1String(kFolderTreeMime)) ||
                    data->hasFormat(QLatin1String(kThumbnailMime)) || data->hasUrls());
}

void TaskList::dragEnterEvent(QDragEnterEvent* event) {
    if (IsAcceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TaskList::dragMoveEvent(QDragMoveEvent* event) {
    if (IsAcceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TaskList::dropEvent(QDropEvent* event) {
    if (!IsAcceptable(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit dropReceived(event->mimeData());
}

}  // namespace tolvane::gui

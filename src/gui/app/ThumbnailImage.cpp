/*
 * One thumbnail's picture as a label. It reports presses and double clicks to its view by index.
 * After a left press and a move of at least the drag distance, it starts a copy drag carrying the
 * index and path in the thumbnail MIME type, plus a file URL.
 */
#include "gui/app/ThumbnailImage.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailView.h"

namespace tolvane::gui {

ThumbnailImage::ThumbnailImage(ThumbnailView* view, int index, QWidget* parent)
    : QLabel(parent), view_(view), index_(index) {
    setObjectName(QStringLiteral("imageItem%1").arg(index));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
}

void ThumbnailImage::mousePressEvent(QMouseEvent* event) {
    // Any button highlights and previews, and arms the drag onto the task list.
    pressPosition_ = event->position().toPoint();
    // Only a left press arms the drag; a press with any other button clears it.
    dragArmed_ = event->button() == Qt::LeftButton;
    view_->ThumbImageClick(index_);
    event->accept();
}

void ThumbnailImage::mouseMoveEvent(QMouseEvent* event) {
    if (!dragArmed_ || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - pressPosition_).manhattanLength() < QApplication::startDragDistance()) return;
    // Disarmed before the drag starts, so one press gives at most one drag.
    dragArmed_ = false;
    auto* data = new QMimeData;
    const QString path = view_->fullPathAt(index_);
    data->setData(QLatin1String(kThumbnailMime), QStringLiteral("%1\n%2").arg(index_).arg(path).toUtf8());
    data->setUrls({QUrl::fromLocalFile(path)});
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (!pixmap().isNull()) drag->setPixmap(pixmap().scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // exec() runs its own event loop until the drop ends or is abandoned.
    drag->exec(Qt::CopyAction);
}

void ThumbnailImage::mouseReleaseEvent(QMouseEvent* event) {
    dragArmed_ = false;
    event->accept();
}

void ThumbnailImage::mouseDoubleClickEvent(QMouseEvent* event) {
    view_->ThumbImageDblClick(index_);
    event->accept();
}

}  // namespace tolvane::gui

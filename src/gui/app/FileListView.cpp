/*
 * Shows one folder's matching files in four columns (name, size, type, modification time) and
 * reports clicks, Enter and double-clicks as full paths made of folder_ and the row's name.
 * refresh rebuilds every row from the listing, so showFolder and setMasks each redo the whole
 * folder; folder_ and masks_ are the only state kept. A drag carries the files as local URLs,
 * together with the folder path under the task list's own MIME type.
 */
#include "gui/app/FileListView.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QUrl>

#include "core/common/FileSystem.h"
#include "core/imaging/FileNames.h"
#include "gui/app/FolderListing.h"
#include "gui/app/SizeTexts.h"
#include "gui/app/TaskList.h"

namespace tolvane::gui {

FileListView::FileListView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("FileList"));
    setColumnCount(4);
    setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"), QStringLiteral("Modified")});
    setColumnWidth(0, 220);
    setColumnWidth(1, 80);
    setColumnWidth(2, 80);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    // A click reports only when some row is selected; with several selected, the first in list
    // order is reported, not necessarily the one clicked.
    connect(this, &QTreeWidget::itemClicked, this, [this]() {
        const QString path = selectedFullPath();
        if (!path.isEmpty()) emit fileClicked(path);
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // A double-click opens the row that was clicked, whatever else is selected.
        emit openRequested(imaging::EnsureTrailingSeparator(folder_) + item->text(0));
    });
}

void FileListView::showFolder(const QString& folder) {
    folder_ = folder;
    refresh();
}

void FileListView::setMasks(const QStringList& masks) {
    masks_ = masks;
    refresh();
}

void FileListView::refresh() {
    clear();
    // clear comes first, so an empty folder path leaves the view empty rather than showing the
    // previous folder.
    if (folder_.isEmpty()) return;
    const QDir dir(folder_);
    const QStringList names = ListMatchingFiles(folder_, masks_, HiddenFiles::Include);
    const QLocale locale;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(names.size());
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        auto* row = new QTreeWidgetItem;
        row->setText(0, name);
        row->setText(1, WholeKilobytesText(RegularFileSize(path)));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // The type column is the suffix in capitals, so "photo.jpeg" shows "JPEG" and a name
        // without a dot shows nothing.
        row->setText(2, QFileInfo(name).suffix().toUpper());
        // Dates are written in the short format of the default locale.
        row->setText(3, locale.toString(LastModified(path), QLocale::ShortFormat));
        rows << row;
    }
    addTopLevelItems(rows);
}

void FileListView::keyPressEvent(QKeyEvent* event) {
    QTreeWidgetItem* before = currentItem();
    // Enter is consumed here and never reaches the base class; without a current row it falls
    // through to the normal key handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && before) {
        emit openRequested(imaging::EnsureTrailingSeparator(folder_) + before->text(0));
        return;
    }
    QTreeWidget::keyPressEvent(event);
    // The preview follows the row the keyboard moves to, as it follows a click.
    QTreeWidgetItem* after = currentItem();
    // Only a move to a different row that is also selected reports; a key that moves the current
    // row without selecting it reports nothing.
    if (after && after != before && after->isSelected())
        emit fileClicked(imaging::EnsureTrailingSeparator(folder_) + after->text(0));
}

QString FileListView::rowCaption(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(0) : QString();
}

QString FileListView::rowSizeText(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(1) : QString();
}

bool FileListView::isRowSelected(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->isSelected();
}

void FileListView::selectRows(const QList<int>& rows) {
    clearSelection();
    for (int row : rows)
        if (QTreeWidgetItem* item = topLevelItem(row)) item->setSelected(true);
}

QString FileListView::selectedFullPath() const {
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected())
            return imaging::EnsureTrailingSeparator(folder_) + topLevelItem(row)->text(0);
    return {};
}

// kFileListMime marks the drag as coming from this list; the URL list lets other programs take the
// files.
QStringList FileListView::mimeTypes() const { return {QLatin1String(kFileListMime), QStringLiteral("text/uri-list")}; }

QMimeData* FileListView::mimeData(const QList<QTreeWidgetItem*>& items) const {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QTreeWidgetItem* item : items)
        urls << QUrl::fromLocalFile(imaging::EnsureTrailingSeparator(folder_) + item->text(0));
    data->setUrls(urls);
    // The folder path travels as UTF-8 in the custom format, beside the URLs of the dragged rows.
    data->setData(QLatin1String(kFileListMime), folder_.toUtf8());
    return data;
}

}  // namespace tolvane::gui

/*
 * Keeps one row per file, with its entry, the built picture, the image size text, a build state
 * and a check mark, and answers the view through the usual roles plus its own. setEntries replaces
 * every row and starts each one Wanted and unchecked. setPicture moves a row to Shown or
 * Unreadable, and keepPicturesOnlyIn moves Shown rows outside a range back to Wanted. held_ counts
 * the Shown rows, so the trim returns at once when none are held.
 */
#include "gui/app/ThumbnailModel.h"

#include "gui/app/SizeTexts.h"

namespace tolvane::gui {

int ThumbnailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
    // An index past the rows, or from another level, gives an empty variant instead of reading out
    // of range.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& row = rows_[size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return row.entry.fileName;
        // A screen reader names the tile by its picture's file, as the eye does.
        case Qt::AccessibleTextRole:
            return QStringLiteral("Picture of %1").arg(row.entry.fileName);
        case Qt::AccessibleDescriptionRole:
            return row.state == Picture::Unreadable ? QStringLiteral("Cannot be read") : row.sizeText;
        case Qt::CheckStateRole:
            return row.checked ? Qt::Checked : Qt::Unchecked;
        case FullPathRole:
            return row.entry.fullPath;
        case SizeTextRole:
            return row.sizeText;
        case FileSizeTextRole:
            return row.entry.fileSizeText;
        case PictureRole:
            return row.picture;
        case UnreadableRole:
            return row.state == Picture::Unreadable;
        default:
            return {};
    }
}

Qt::ItemFlags ThumbnailModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

void ThumbnailModel::setEntries(const QList<ThumbnailEntry>& entries) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(size_t(entries.size()));
    for (const ThumbnailEntry& entry : entries) rows_.push_back(Row{entry, {}, {}, Picture::Wanted, false});
    held_ = 0;
    endResetModel();
}

bool ThumbnailModel::setChecked(int row, bool checked) {
    // An out-of-range row or an unchanged mark returns false without signalling, so callers act
    // only on a real change.
    if (row < 0 || row >= rowCount() || rows_[size_t(row)].checked == checked) return false;
    rows_[size_t(row)].checked = checked;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
    return true;
}

void ThumbnailModel::setPicture(int row, bool loaded, const platform::Thumbnail& thumbnail) {
    if (row < 0 || row >= rowCount()) return;
    Row& target = rows_[size_t(row)];
    // A second result for a row already Shown first takes it off the count, so held_ stays the
    // number of Shown rows.
    if (target.state == Picture::Shown) --held_;
    target.state = loaded ? Picture::Shown : Picture::Unreadable;
    target.picture = loaded ? thumbnail.picture : QImage();
    target.sizeText = loaded ? ImageSizeText(thumbnail.width, thumbnail.height) : QString();
    if (loaded) ++held_;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

// Rows are compared to the bounds as given, so a first below 0 or a last past the end needs no
// clamping.
void ThumbnailModel::keepPicturesOnlyIn(int first, int last) {
    if (held_ == 0) return;
    for (int row = 0; row < rowCount(); ++row) {
        if (row >= first && row <= last) continue;
        Row& target = rows_[size_t(row)];
        if (target.state != Picture::Shown) continue;
        // The image size stays known: the task list reads it from here.
        target.picture = QImage();
        target.state = Picture::Wanted;
        --held_;
    }
}

}  // namespace tolvane::gui

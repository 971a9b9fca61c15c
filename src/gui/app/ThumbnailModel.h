#pragma once
// The files of the thumbnail view, one row each: what a folder listing gives at once (path,
// name, file size text) and, once built, the small picture and the image size. Pictures are
// held only for rows near the view, so a folder of any length costs a bounded amount of
// memory; a row whose picture was let go is built again (cheaply, from the cache) when it
// comes back into view.

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QString>
#include <vector>

#include "core/platform/Thumbnails.h"

namespace tolvane::gui {

struct ThumbnailEntry {
    QString fullPath;
    QString fileName;
    QString fileSizeText;
};

class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Picture { Wanted, Shown, Unreadable };
    enum Role { FullPathRole = Qt::UserRole + 1, SizeTextRole, FileSizeTextRole, PictureRole, UnreadableRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setEntries(const QList<ThumbnailEntry>& entries);
    void clear() { setEntries({}); }

    const ThumbnailEntry& entry(int row) const { return rows_[size_t(row)].entry; }
    Picture pictureState(int row) const { return rows_[size_t(row)].state; }
    const QImage& picture(int row) const { return rows_[size_t(row)].picture; }
    // "W * H" once the picture was built, else empty.
    QString imageSizeText(int row) const { return rows_[size_t(row)].sizeText; }
    bool isChecked(int row) const { return rows_[size_t(row)].checked; }
    // Returns whether the state changed.
    bool setChecked(int row, bool checked);

    // The result of a build for `row`; a failed one marks the file unreadable.
    void setPicture(int row, bool loaded, const platform::Thumbnail& thumbnail);
    // Lets go of the pictures of rows outside [first, last].
    void keepPicturesOnlyIn(int first, int last);
    int heldPictureCount() const { return held_; }

private:
    struct Row {
        ThumbnailEntry entry;
        QImage picture;
        QString sizeText;
        Picture state = Picture::Wanted;
        bool checked = false;
    };
    std::vector<Row> rows_;
    int held_ = 0;
};

}  // namespace tolvane::gui

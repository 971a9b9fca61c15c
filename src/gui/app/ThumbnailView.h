#pragma once
// The thumbnail view of the folder browser: an icon-mode list of tiles, 107 x 98 each, at
// column * 110, row * 102. A tile shows the picture (102 x 70, fitted; hint: the full path),
// a check box with the file name (hint: the image size) and carries the file size text as
// its own hint. The highlighted tile is drawn navy. Listing a folder costs no decode: the
// view asks for the pictures of the tiles in view only (picturesWanted), again whenever it
// scrolls or changes size, and lets go of pictures far out of view. A file whose picture
// cannot be made keeps its tile, showing that it cannot be read.

#include <QListView>
#include <QPoint>
#include <QTimer>

#include "gui/app/ThumbnailBuilder.h"
#include "gui/app/ThumbnailModel.h"

namespace tolvane::gui {

class ThumbnailView : public QListView {
    Q_OBJECT

public:
    static constexpr int kPanelWidth = 107;
    static constexpr int kPanelHeight = 98;
    static constexpr int kColumnPitch = 110;
    static constexpr int kRowPitch = 102;
    static constexpr QSize kPictureBox{102, 70};
    static constexpr QPoint kPictureOffset{3, 5};
    static constexpr QPoint kCheckOffset{3, 76};

    explicit ThumbnailView(QWidget* parent = nullptr);

    ThumbnailModel* thumbnailModel() const { return model_; }
    int count() const { return model_->rowCount(); }
    int lastIndex() const { return count() - 1; }
    // Tiles per row as laid out for the current width.
    int columns() const;
    int highlightedIndex() const { return highlighted_; }

    // In the contents' coordinates (the scroll position left out).
    QRect tileRect(int index) const;
    QString fileNameAt(int index) const;
    QString fullPathAt(int index) const;      // the picture's hint
    QString sizeTextAt(int index) const;      // the check box's hint; read from the header until built
    QString fileSizeTextAt(int index) const;  // the tile's hint
    bool isUnreadable(int index) const;
    bool isChecked(int index) const;
    // Ticks or clears a tile's box, which highlights the tile (as a click on it would).
    void setChecked(int index, bool checked);

    // Shows these files, none of them built yet.
    void setFiles(const QList<ThumbnailEntry>& files);
    void clearAll() { setFiles({}); }
    // A picture built for tile `result.fileIndex`.
    void showPicture(const ThumbnailResult& result);
    // Tiles are about to ask for pictures (the view is settling after a change).
    bool isAboutToAsk() const { return askTimer_.isActive(); }

    // Highlights tile `index` (navy) and asks for it to be previewed.
    void highlight(int index);
    bool isNavy(int index) const { return index >= 0 && index == highlighted_; }

signals:
    // The pictures the tiles in view still lack; every other build may stop.
    void picturesWanted(const QList<tolvane::gui::ThumbnailJob>& jobs);
    void previewRequested(const QString& fullPath);
    void openRequested(const QString& fullPath);
    // A check box changed state (by the user or a command).
    void checkChanged(int index);
    void contextMenuWanted(const QPoint& globalPos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Arrows, Page Up/Down, Home and End move the highlight (and so the preview); Space
    // ticks or clears the highlighted tile; Enter opens it.
    void keyPressEvent(QKeyEvent* event) override;
    // A press highlights and previews; a press on the box ticks it; a drag takes the file
    // to the task list; a double click opens it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    enum class Part { None, Tile, Picture, CheckBox };
    // The tile under a viewport point and which part of it.
    Part partAt(const QPoint& point, int* index) const;
    // The tile a navigation key leads to, or -1 for a key that does not navigate.
    int keyboardTarget(int key) const;
    void askSoon();
    void askForVisiblePictures();
    void startDrag(int index);

    ThumbnailModel* model_;
    QTimer askTimer_;
    int highlighted_ = -1;
    int dragIndex_ = -1;  // armed by a press on a tile
    QPoint pressPosition_;
};

}  // namespace tolvane::gui

#pragma once
// The thumbnail view of the folder browser: a scroll box holding one small panel per image
// file, laid out in a grid of 107 x 98 panels at column * 110, row * 102. Each panel holds
// the picture (102 x 70, fitted; hint: the full path), a check box with the file name
// (hint: the image size) and carries the file size text as its own hint. The highlighted
// thumbnail is drawn navy; pictures are small copies, never the decoded original.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <vector>

#include "core/platform/Thumbnails.h"

class QMenu;

namespace tolvane::gui {

class ThumbnailImage;

class ThumbnailView : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kPanelWidth = 107;
    static constexpr int kPanelHeight = 98;
    static constexpr int kColumnPitch = 110;
    static constexpr int kRowPitch = 102;
    static constexpr QSize kPictureBox{102, 70};

    explicit ThumbnailView(QWidget* parent = nullptr);

    int count() const { return static_cast<int>(items_.size()); }
    int lastIndex() const { return count() - 1; }
    int columns() const { return columns_; }
    int highlightedIndex() const { return highlighted_; }

    QFrame* panelAt(int index) const;
    QCheckBox* checkBoxAt(int index) const;
    QLabel* imageAt(int index) const;
    QString fullPathAt(int index) const;      // the image's hint
    QString sizeTextAt(int index) const;      // the check box's hint
    QString fileSizeTextAt(int index) const;  // the panel's hint

    // Frees every thumbnail.
    void clearAll();
    // Appends a thumbnail in the next slot.
    void append(const QString& fullPath, const QString& fileName, const QString& fileSizeText,
                const platform::Thumbnail& thumbnail);
    // Frees thumbnails from `keep` on.
    void trimTo(int keep);
    // Re-places every thumbnail for the scroll box's current width.
    void ArrangeThumbnails();

    // Highlights thumbnail `index` (navy) and asks for it to be previewed.
    void highlight(int index);

    bool isNavy(int index) const;

signals:
    void previewRequested(const QString& fullPath);
    void openRequested(const QString& fullPath);
    // A check box changed state (by the user or a command).
    void checkChanged(int index);
    void contextMenuWanted(const QPoint& globalPos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Arrows, Page Up/Down, Home and End move the highlight (and so the preview); Space
    // ticks or clears the highlighted thumbnail; Enter opens it.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A new skin or palette: the items take its colours (they hold colours of their own).
    void changeEvent(QEvent* event) override;

private:
    struct Item {
        QFrame* panel = nullptr;
        QCheckBox* check = nullptr;
        ThumbnailImage* image = nullptr;
    };
    friend class ThumbnailImage;

    int columnsForWidth() const;
    // The thumbnail a navigation key leads to, or -1 for a key that does not navigate.
    int keyboardTarget(int key) const;
    void place(int index);
    void updateContainerSize();
    void paintItem(const Item& item, bool navy);
    void ThumbPanelClick(int index);
    void ThumbImageClick(int index);
    void ThumbCheckChange(int index);
    void ThumbImageDblClick(int index);

    QWidget* container_;
    std::vector<Item> items_;
    int columns_ = 1;
    int highlighted_ = -1;
    bool recolourQueued_ = false;  // a new skin's colours are about to be given to the items
};

}  // namespace tolvane::gui

#pragma once
// The preview pane's image: holds one whole image and shows it fitted into its box. Files
// are decoded on a worker thread so that a large photo never stalls the window; when the
// user picks files faster than they decode, only the last pick is shown.

#include <QFutureWatcher>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace tolvane::gui {

class PreviewImage : public QWidget {
    Q_OBJECT

public:
    explicit PreviewImage(QWidget* parent = nullptr);
    ~PreviewImage() override;

    const QImage& image() const { return image_; }
    // The full path of the file shown, or empty (the control's hint).
    QString path() const { return toolTip(); }

    // Starts loading `path`; imageChanged follows when it is shown, loadFailed when it
    // cannot be read (the preview is blank then).
    void loadFile(const QString& path);
    // Shows an image already in memory under `path`.
    void setImage(const QImage& image, const QString& path);
    // Blank: no image and no path. Emits imageChanged.
    void blank();
    bool isLoading() const { return loading_; }

signals:
    void imageChanged();
    void loadFailed(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct LoadResult {
        QImage image;
        QImage fitted;  // made on the worker too: scaling a large photo takes a while
        QSize box;      // the size `fitted` was made for
        QString error;
    };
    void startLoad(const QString& path);
    void loadFinished();

    QImage image_;
    bool loading_ = false;
    QString loadingPath_;
    QString pendingPath_;  // asked for while another file was being read
    bool pending_ = false;
    bool discardLoading_ = false;  // blanked while a file was being read
    QPixmap fitted_;               // the image scaled to the box, made when first painted
    QFutureWatcher<LoadResult> watcher_;
};

}  // namespace tolvane::gui

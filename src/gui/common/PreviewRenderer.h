#pragma once
// Computes a preview off the window's thread: the file is decoded once and kept until it
// changes on disk or another file is asked for; each request applies an effect to a copy
// of it on a worker. While one request is being computed, newer ones replace each other,
// so after a burst of changes only the newest settings are computed and shown.

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <memory>
#include <optional>

#include "core/batch/RunPlan.h"

namespace tolvane::gui {

class PreviewRenderer : public QObject {
    Q_OBJECT

public:
    explicit PreviewRenderer(QObject* parent = nullptr);
    ~PreviewRenderer() override;

    // `effect` runs on a worker thread on a copy of the decoded file, with `file` as its work
    // source (see core/batch/WorkSource.h); it may be empty.
    void render(const QString& file, batch::ImageWork effect);
    // A request is being computed or waits.
    bool isBusy() const { return busy_; }

signals:
    void rendered(const QImage& image);
    void failed(const QString& message);

private:
    struct Request {
        QString file;
        batch::ImageWork effect;
        imaging::ReadOptions read;  // as the windows show images when the request was made
    };
    struct Result {
        QImage image;
        QString error;
    };
    struct Decoded;  // the decoded file, touched by one worker job at a time

    void start(Request request);
    void finished();

    std::shared_ptr<Decoded> decoded_;
    QFutureWatcher<Result> watcher_;
    std::optional<Request> pending_;
    bool busy_ = false;
};

}  // namespace tolvane::gui

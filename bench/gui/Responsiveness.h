#pragma once
// Measuring how a window keeps up with the user, shared by the window benches: the longest
// stall of the event loop, waiting without blocking, a generated photo, and a burst of
// changes timed until a preview shows the last one.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "gui/common/PreviewRenderer.h"

namespace tolvane::bench {

// The longest time between two ticks of a fast timer: how long input would have waited.
class StallMeter : public QObject {
public:
    StallMeter() {
        timer_.setInterval(5);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { longest_ = std::max(longest_, clock_.restart()); });
    }
    void start() {
        longest_ = 0;
        clock_.start();
        timer_.start();
    }
    qint64 stop() {
        timer_.stop();
        return std::max(longest_, clock_.elapsed());
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// Counts paint events of one widget.
class PaintCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

inline void Wait(const std::function<bool()>& done) {
    while (!done()) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

inline void Pause(int ms) {
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(5);
    Wait([&] { return clock.elapsed() >= ms; });
}

inline QImage Photo(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB888);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 200, 220));
    gradient.setColorAt(1, QColor::fromHsv(seed * 91 % 360, 160, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    for (int i = 0; i < 40; ++i)
        painter.drawEllipse(QPoint((i * 997 + seed * 31) % width, (i * 613) % height), width / 30, height / 30);
    return image;
}

struct Figures {
    qint64 longestStall = 0;
    qint64 settle = -1;
    qint64 longestHandler = 0;  // the change's own handling on the window's thread
};

// Makes `changes` changes `intervalMs` apart through `change`, then waits for the preview.
inline Figures Measure(gui::PreviewRenderer* renderer, int changes, int intervalMs,
                       const std::function<void(int)>& change) {
    Wait([renderer] { return !renderer->isBusy(); });
    Figures figures;
    StallMeter stalls;
    stalls.start();
    QElapsedTimer clock;
    QElapsedTimer handler;
    for (int i = 0; i < changes; ++i) {
        handler.start();
        change(i);
        figures.longestHandler = std::max(figures.longestHandler, handler.elapsed());
        clock.start();
        if (i + 1 < changes) Pause(intervalMs);
    }
    // The settling time counts from the last change.
    Wait([renderer] { return !renderer->isBusy(); });
    figures.settle = clock.elapsed();
    figures.longestStall = stalls.stop();
    return figures;
}

}  // namespace tolvane::bench

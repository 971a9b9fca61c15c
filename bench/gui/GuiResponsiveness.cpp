// Drives the main window over a folder of many large photos and reports how long the user
// waits and whether the window keeps repainting:
//   bench_gui_responsiveness FOLDER
// Figures: Add All in the detail view (headers read for every file), the first screen of
// thumbnails shown (the view builds only the tiles in view), the last screen after a jump to
// the end, Add All in the thumbnail view, the longest gap between two ticks
// of a 5 ms timer during each phase (how long the window could not repaint), and the
// peak resident memory. Run offscreen (QT_QPA_PLATFORM=offscreen) or under Xvfb.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>

#include "gui/app/MainWindow.h"
#include "gui/app/TaskList.h"
#include "gui/app/ThumbnailView.h"

namespace {

// The longest time between two ticks of a fast timer, i.e. the longest stretch in which the
// window's event loop did not run.
class StallMeter : public QObject {
public:
    StallMeter() {
        timer_.setInterval(5);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this]() {
            const qint64 gap = clock_.restart();
            if (gap > longest_) {
                longest_ = gap;
                longestAt_ = phase_.elapsed();
            }
        });
    }
    void start() {
        longest_ = 0;
        longestAt_ = 0;
        phase_.start();
        clock_.start();
        timer_.start();
    }
    qint64 stop() {
        timer_.stop();
        return std::max(longest_, clock_.elapsed());
    }

    // When the longest stall ended, counted from start().
    qint64 longestAt() const { return longestAt_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    QElapsedTimer phase_;
    qint64 longest_ = 0;
    qint64 longestAt_ = 0;
};

long PeakResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// CPU time of the whole process (all threads), in milliseconds: on a shared machine this
// says more about our own cost than the wall clock does.
long long CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Sleeps in the event loop between events (the stall probe's timer wakes it), so the wait
// itself does not take a core away from the workers it is waiting for. The overload with a
// time limit would drop WaitForMoreEvents and spin.
void Wait(const std::function<bool()>& done) {
    while (!done()) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir home;
    qputenv("TOLVANE_HOME", home.path().toUtf8());
    tolvane::gui::MainWindow form;
    form.resize(1280, 900);
    form.show();
    StallMeter stalls;
    QElapsedTimer clock;
    const auto press = [&form](const char* name) { form.findChild<QAbstractButton*>(QLatin1String(name))->click(); };

    press("btnDetail");
    form.openFolder(folder);
    stalls.start();
    clock.start();
    long long cpu = CpuMs();
    press("btnAddAll");
    const long long addAllDetailCpu = CpuMs() - cpu;
    const qint64 addAllDetail = clock.elapsed();
    const qint64 addAllDetailStall = stalls.stop();
    const int listed = form.taskList()->entryCount();
    form.taskList()->clearEntries();

    stalls.start();
    clock.start();
    cpu = CpuMs();
    press("btnThumb");
    qint64 tilesListed = -1;
    Wait([&]() {
        if (tilesListed < 0 && form.thumbnails()->count() > 0) tilesListed = clock.elapsed();
        return !form.isBuildingThumbnails();
    });
    const qint64 firstScreen = clock.elapsed();
    const int firstScreenBuilt = form.thumbnails()->thumbnailModel()->heldPictureCount();
    const long long thumbnailCpu = CpuMs() - cpu;
    const qint64 thumbnailStall = stalls.stop();
    const qint64 thumbnailStallAt = stalls.longestAt();

    clock.start();
    form.thumbnails()->scrollToBottom();
    QApplication::processEvents();
    Wait([&]() { return !form.isBuildingThumbnails(); });
    const qint64 lastScreen = clock.elapsed();

    stalls.start();
    clock.start();
    press("btnAddAll");
    const qint64 addAllThumbs = clock.elapsed();
    const qint64 addAllThumbsStall = stalls.stop();

    std::printf("files in folder view          %d\n", listed);
    std::printf("Add All, detail view          %lld ms (longest stall %lld ms, CPU %lld ms)\n", (long long)addAllDetail,
                (long long)addAllDetailStall, addAllDetailCpu);
    std::printf("%d tiles listed                %lld ms\n", form.thumbnails()->count(), (long long)tilesListed);
    std::printf("first screen (%d pictures)    %lld ms (longest stall %lld ms ending at %lld ms, CPU %lld ms)\n",
                firstScreenBuilt, (long long)firstScreen, (long long)thumbnailStall, (long long)thumbnailStallAt,
                thumbnailCpu);
    std::printf("last screen after a jump      %lld ms\n", (long long)lastScreen);
    std::printf("Add All, thumbnail view       %lld ms (longest stall %lld ms), %d entries\n", (long long)addAllThumbs,
                (long long)addAllThumbsStall, form.taskList()->entryCount());
    std::printf("peak resident memory          %ld MB\n", PeakResidentKilobytes() / 1024);
    return 0;
}

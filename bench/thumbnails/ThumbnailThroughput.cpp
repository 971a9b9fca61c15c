// bench_thumbnails FILE...: makes a 102 x 70 picture of every file, all cores at work, first
// by reduced decodes alone, then as the browser does (a camera's embedded picture when it will
// do, and the cache of pictures made lately, which is cold for this pass), and prints files
// per second for each.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtConcurrent/QtConcurrentMap>
#include <cstdio>

#include "core/imaging/ImageFiles.h"
#include "core/platform/Thumbnails.h"

namespace {

const QSize kBox(102, 70);

template <typename Make>
void Time(const char* what, const QStringList& files, Make make) {
    QElapsedTimer timer;
    timer.start();
    QtConcurrent::blockingMap(files, make);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%-34s %5lld files  %7.3f s  %8.1f files/s\n", what, static_cast<long long>(files.size()), seconds,
                files.size() / seconds);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList files = QCoreApplication::arguments().mid(1);
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: bench_thumbnails FILE...\n");
        return 2;
    }
    Time("reduced decode (1/8 DCT)", files, [](const QString& file) {
        QSize full;
        tolvane::platform::ReduceToFit(tolvane::imaging::LoadImageReduced(file, kBox, &full, {}), kBox);
    });
    Time("browser (embedded when it will do)", files,
         [](const QString& file) { tolvane::platform::LoadThumbnail(file, kBox); });
    Time("browser again (cached)", files, [](const QString& file) { tolvane::platform::LoadThumbnail(file, kBox); });
    return 0;
}

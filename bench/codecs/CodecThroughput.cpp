// Reads every file given, writes it again in another format, and reports images per
// second for reading, writing and both, one thread, buffers reused as a batch run reuses
// them.
//
//   bench_codecs [--to EXT] [--rounds N] [--out DIR] FILE...
//
// EXT is the output extension with its dot (default .jpg). Each round goes over all
// files; the first round is a warm-up and is not counted. CPU time is reported beside wall
// time: on a busy machine it is the steadier figure.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "core/common/Error.h"
#include "core/imaging/FileNames.h"
#include "core/imaging/ImageFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int Usage() {
    std::cerr << "usage: bench_codecs [--to EXT] [--rounds N] [--out DIR] FILE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString ext = QStringLiteral(".jpg");
    int rounds = 3;
    QString outDir;
    QStringList files;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--to") && i + 1 < args.size())
            ext = args[++i];
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(2, args[++i].toInt());
        else if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            outDir = args[++i];
        else if (args[i].startsWith(QLatin1String("--")))
            return Usage();
        else
            files << args[i];
    }
    if (files.isEmpty()) return Usage();
    QTemporaryDir scratch;
    if (outDir.isEmpty()) outDir = scratch.path();

    QImage image;  // reused: same-shaped images decode into the same buffer
    Clock::duration reading{}, writing{};
    double readingCpu = 0, writingCpu = 0;
    int counted = 0;
    try {
        for (int round = 0; round < rounds; ++round) {
            for (const QString& file : files) {
                const QString out =
                    QDir(outDir).filePath(tolvane::imaging::StripExtension(QFileInfo(file).fileName()) + ext);
                const double c0 = ThreadCpuSeconds();
                const auto t0 = Clock::now();
                tolvane::imaging::LoadImageByExtension(file, image);
                const auto t1 = Clock::now();
                const double c1 = ThreadCpuSeconds();
                tolvane::imaging::SaveImageByExtension(image, out);
                const auto t2 = Clock::now();
                const double c2 = ThreadCpuSeconds();
                if (round == 0) continue;
                reading += t1 - t0;
                writing += t2 - t1;
                readingCpu += c1 - c0;
                writingCpu += c2 - c1;
                ++counted;
            }
        }
    } catch (const tolvane::Error& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    const double read = Seconds(reading), write = Seconds(writing);
    std::printf("%d images (%d rounds counted) -> %s\n", counted, rounds - 1, qPrintable(ext));
    auto row = [&](const char* what, double wall, double cpu) {
        std::printf("%-6s wall %7.3f s %6.2f images/s   cpu %7.3f s %6.2f images/s\n", what, wall, counted / wall, cpu,
                    counted / cpu);
    };
    row("read", read, readingCpu);
    row("write", write, writingCpu);
    row("total", read + write, readingCpu + writingCpu);
    return 0;
}

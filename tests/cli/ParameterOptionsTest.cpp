// The command line's operation options against the parameter table: each option the table
// gives a command is in its --help with the declared help, range and default, and its range
// holds: the ends pass, one past an end is refused with the range named.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "core/settings/OperationParameters.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using settings::OperationParameter;
using tolvane::test::RunCli;

// The help as one line of single spaces, as wrapping leaves the words.
QString FlatHelp(const QString& command) {
    QByteArray out;
    EXPECT_EQ(RunCli({command, "--help"}, &out), 0);
    return QString::fromUtf8(out).simplified();
}

struct CommandTable {
    const char* command;
    std::span<const OperationParameter* const> parameters;
    QString prefix;  // the process command's step
};

TEST(ParameterOptions, EveryOptionHasTheDeclaredHelpRangeAndDefault) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("a.png");
    QImage(8, 6, QImage::Format_RGB32).save(picture);
    const CommandTable commands[] = {
        {"resize", settings::ResizeParameters(), {}},       {"rotate", settings::RotateParameters(), {}},
        {"stamp", settings::StampParameters(), {}},         {"watermark", settings::WatermarkParameters(), {}},
        {"convert", settings::ConvertParameters(), {}},     {"rename", settings::RenameParameters(), {}},
        {"process", settings::StampParameters(), "stamp-"}, {"process", settings::WatermarkParameters(), "watermark-"},
        {"crop", settings::CropParameters(), {}},           {"canvas", settings::CanvasParameters(), {}},
    };
    namespace p = settings::parameters;
    // The options a ranged option needs beside it to be taken.
    const auto companions = [](const OperationParameter* parameter, const QString& prefix) -> QStringList {
        if (parameter == &p::kResizeSide) return {"--mode", "long"};
        if (parameter == &p::kWatermarkSpacing) return {"--" + prefix + "tile"};
        if (parameter == &p::kCropX || parameter == &p::kCropY)
            return {"--mode", "rect", "--width", "5", "--height", "5"};
        if (parameter == &p::kCropWidth || parameter == &p::kCanvasWidth) return {"--mode", "size", "--height", "5"};
        if (parameter == &p::kCropHeight || parameter == &p::kCanvasHeight) return {"--mode", "size", "--width", "5"};
        if (parameter == &p::kCropTolerance) return {"--mode", "trim"};
        return {};
    };
    int ranges = 0;
    for (const CommandTable& table : commands) {
        const QString help = FlatHelp(table.command);
        for (const OperationParameter* parameter : table.parameters) {
            if (!parameter->cliOption) continue;
            // The photo's date goes by one name everywhere; process centres unless told where.
            const bool unprefixed = parameter == &settings::parameters::kStampFromPhoto;
            if (parameter == &settings::parameters::kWatermarkCenter && !table.prefix.isEmpty()) continue;
            const QString name = (unprefixed ? QString() : table.prefix) + parameter->cliOption;
            const QString option = "--" + name;
            SCOPED_TRACE((table.command + QStringLiteral(" ") + option).toStdString());
            // The help shows a one-letter name with one dash; both spellings are taken.
            const QString title = (name.size() == 1 ? "-" + name : option) +
                                  (parameter->valueName ? QStringLiteral(" ") + parameter->valueName : QString());
            EXPECT_TRUE(help.contains(title + " " + parameter->helpText())) << help.toStdString();
            if (!parameter->limited()) continue;
            ++ranges;
            EXPECT_TRUE(parameter->helpText().contains(
                QStringLiteral("%1 to %2").arg(parameter->minimum).arg(parameter->maximum)));
            const QStringList step = table.prefix == "watermark-"                  ? QStringList{"--watermark", picture}
                                     : table.prefix == "stamp-"                    ? QStringList{"--stamp-date", "d"}
                                     : table.command == QLatin1String("watermark") ? QStringList{"--file", picture}
                                                                                   : QStringList{};
            const auto run = [&](int value, QByteArray* err) {
                return RunCli(
                    QStringList{table.command, option, QString::number(value), "--dry-run", "-o", dir.path()} + step +
                        companions(parameter, table.prefix) + QStringList{picture},
                    nullptr, err);
            };
            QByteArray err;
            EXPECT_EQ(run(parameter->minimum, &err), 0) << err.toStdString();
            EXPECT_EQ(run(parameter->maximum, &err), 0) << err.toStdString();
            for (const int outside : {parameter->minimum - 1, parameter->maximum + 1}) {
                EXPECT_EQ(run(outside, &err), 2);
                EXPECT_TRUE(err.contains(QStringLiteral("%1 takes %2 to %3")
                                             .arg(option)
                                             .arg(parameter->minimum)
                                             .arg(parameter->maximum)
                                             .toUtf8()))
                    << err.toStdString();
            }
        }
    }
    // Size and the two offsets of the stamp, weight, the two offsets, scale and spacing of the
    // watermark, in their own commands and in process; the resize side; the crop's rectangle
    // and trim tolerance, and the canvas's size.
    EXPECT_EQ(ranges, 24);
}

}  // namespace
}  // namespace tolvane::cli

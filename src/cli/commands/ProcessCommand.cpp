// process: the one-pass pipeline. Each step is on when its first option is given; the
// steps run in the fixed order rotate or mirror, crop, resize, canvas, stamp, watermark,
// then convert.

#include <QTextStream>

#include "cli/CliCommand.h"
#include "cli/run/ExecuteRun.h"
#include "cli/run/FilterOption.h"
#include "cli/run/GeometryOptions.h"
#include "cli/run/OperationOptions.h"
#include "cli/run/ResizeBoxOptions.h"
#include "core/batch/ImageSteps.h"
#include "core/batch/PresetSteps.h"
#include "core/imaging/ops/ResizeBox.h"
#include "core/settings/PresetStore.h"

namespace tolvane::cli {

namespace {

namespace ops = imaging::ops;

// --rotate and --mirror share one step, so giving both is refused. --anticlockwise only modifies
// --rotate: alone, or with --mirror, it is a UsageError. Giving neither option yields no step,
// which leaves a preset's step in place.
std::optional<batch::RotateOrMirror> ReadRotateOrMirror(const Arguments& arguments) {
    const std::optional<double> angle = arguments.number(QStringLiteral("--rotate"));
    const bool anticlockwise = arguments.flag(QStringLiteral("--anticlockwise"));
    const std::optional<QString> mirror = arguments.value(QStringLiteral("--mirror"));
    if (angle && mirror) throw UsageError("give either --rotate or --mirror");
    if (angle) {
        ops::RotateParams params;
        params.angle = *angle;
        // Clockwise is the default; the flag only flips it.
        params.clockwise = !anticlockwise;
        return batch::RotateOrMirror{params};
    }
    if (anticlockwise) throw UsageError("--anticlockwise goes with --rotate");
    if (!mirror) return std::nullopt;
    if (*mirror == QLatin1String("horizontal")) return batch::RotateOrMirror{ops::MirrorDirection::Horizontal};
    if (*mirror == QLatin1String("vertical")) return batch::RotateOrMirror{ops::MirrorDirection::Vertical};
    throw UsageError("--mirror takes horizontal or vertical");
}

// At most one of --resize, --resize-width and --resize-percent may be given. The box options, read
// with the resize- prefix, then pick the path. A box mode keeps the ratio itself: fit and fill
// need --resize WxH, and long and short need --resize-side instead. Without a box mode, the plain
// forms are tried in the order WxH, width, percent.
std::optional<ops::AdvancedResizeParams> ReadResize(const Arguments& arguments) {
    const std::optional<QString> size = arguments.value(QStringLiteral("--resize"));
    const std::optional<double> width = arguments.number(QStringLiteral("--resize-width"));
    const std::optional<double> percent = arguments.number(QStringLiteral("--resize-percent"));
    const bool keepRatio = arguments.flag(QStringLiteral("--keep-ratio"));
    // This counts the options present. For example, --resize 800x600 with --resize-percent 50 sums
    // to 2 and is refused.
    if (int(bool(size)) + int(bool(width)) + int(bool(percent)) > 1)
        throw UsageError("give one of --resize WxH, --resize-width W --keep-ratio, --resize-percent P");
    ops::AdvancedResizeParams params;
    params.filter = ReadResampleFilter(arguments);
    ops::ResizeParams box;
    ReadResizeBoxOptions(arguments, box, QStringLiteral("resize-"));
    // side and shrinkOnly are copied for every path, not only the box modes.
    params.side = box.side;
    params.shrinkOnly = box.shrinkOnly;
    if (ops::IsBoxMode(box.mode)) {
        if (width || percent || keepRatio)
            throw UsageError(
                "--resize-mode keeps the ratio; it takes no --resize-width, --resize-percent or --keep-ratio");
        const bool bySize = box.mode == ops::ResizeMode::Fit || box.mode == ops::ResizeMode::Fill;
        // bySize must match whether --resize was given. Fit without --resize, or long with
        // --resize, is refused with the matching message.
        if (bySize != bool(size))
            throw UsageError(bySize ? "--resize-mode fit and fill need --resize WxH"
                                    : "--resize-mode long and short take --resize-side, not --resize");
        params.mode = box.mode;
        if (size) {
            // Splitting on x turns 800x600 into 800 and 600. Both 800 and 800x600x2 give the wrong
            // part count. Each part is parsed under the --resize name.
            const QStringList parts = size->split(QLatin1Char('x'));
            if (parts.size() != 2) throw UsageError("--resize takes WIDTHxHEIGHT, e.g. 800x600");
            params.width = ParseNumber(QStringLiteral("--resize"), parts[0]);
            params.height = ParseNumber(QStringLiteral("--resize"), parts[1]);
        }
        // The whole-pixel form of the box is checked here, so a box or side below 1 pixel stops
        // the command before the run starts.
        RefuseImpossibleResize(ops::WholeResizeParams(params));
        return params;
    }
    if (size) {
        const QStringList parts = size->split(QLatin1Char('x'));
        if (parts.size() != 2) throw UsageError("--resize takes WIDTHxHEIGHT, e.g. 800x600");
        params.mode = ops::ResizeMode::WidthHeight;
        params.width = ParseNumber(QStringLiteral("--resize"), parts[0]);
        params.height = ParseNumber(QStringLiteral("--resize"), parts[1]);
        // --keep-ratio is optional with WxH and only sets preserveRatio.
        params.preserveRatio = keepRatio;
        return params;
    }
    if (width) {
        // A width alone has no height, so it is accepted only with --keep-ratio, and preserveRatio
        // is forced on.
        if (!keepRatio) throw UsageError("--resize-width goes with --keep-ratio (or give --resize WxH)");
        params.mode = ops::ResizeMode::WidthHeight;
        params.width = *width;
        params.preserveRatio = true;
        return params;
    }
    if (percent) {
        params.mode = ops::ResizeMode::Percentage;
        params.percentage = *percent;
        return params;
    }
    // With no resize step given, options that only shape one are refused rather than ignored:
    // --keep-ratio, a shrink-only setting and --filter.
    if (keepRatio) throw UsageError("--keep-ratio goes with --resize-width or --resize");
    if (params.shrinkOnly) throw UsageError("--resize-shrink-only and --resize-enlarge go with a resize step");
    if (arguments.value(QStringLiteral("--filter"))) throw UsageError("--filter goes with a resize step");
    return std::nullopt;
}

// A step given on the command line replaces the preset's; the others keep the preset's.
template <class Step>
void Override(std::optional<Step>& step, std::optional<Step> given) {
    if (given) step = std::move(given);
}

// The steps start empty, or from --preset. Each step then read from the command line replaces the
// preset's. The output folder, overwrite policy and rename pattern come from the preset only where
// their options are absent.
int RunProcessCommand(const Arguments& arguments) {
    RunOptions options = ReadRunOptions(arguments);
    batch::AdvancedSteps steps;
    if (const std::optional<QString> name = arguments.value(QStringLiteral("--preset"))) {
        const settings::Preset preset = settings::LoadPreset(*name);
        steps = batch::PresetSteps(preset);
        // The preset's output options, unless the command line gives its own.
        if (!arguments.value(QStringLiteral("--output"))) options.outputFolder = preset.outputFolder;
        if (!arguments.value(QStringLiteral("--overwrite"))) options.policy = preset.overwritePolicy;
        if (!arguments.value(QStringLiteral("--rename-pattern"))) options.collisionPattern = preset.collisionPattern;
    }
    Override(steps.rotateOrMirror, ReadRotateOrMirror(arguments));
    Override(steps.crop, ReadCropParams(arguments, QStringLiteral("crop-")));
    Override(steps.resize, ReadResize(arguments));
    Override(steps.canvas, ReadCanvasParams(arguments, QStringLiteral("canvas-")));
    // The stamp has no Override. Its parameters are always read, but they are used only when
    // --stamp-date or the from-EXIF flag is given. Stamp options alone therefore leave a preset's
    // stamp untouched.
    const bool stamp = arguments.flag(QStringLiteral("--stamp-date")) || arguments.flag(kStampFromExif);
    const ops::DateStampParams stampParams = ReadStampParams(arguments, QStringLiteral("--stamp-"));
    if (stamp) steps.stamp = stampParams;
    // --watermark names the picture, and its placement options use the --watermark- prefix. Giving
    // it replaces a preset's watermark whole.
    if (const std::optional<QString> file = arguments.value(QStringLiteral("--watermark")))
        steps.watermark =
            batch::AdvancedWatermark{*file, ReadWatermarkParams(arguments, QStringLiteral("--watermark-"), QString())};
    // --convert sets one extension for every file. Without it, the preset's extension, if any,
    // stands.
    if (const std::optional<QString> convert = arguments.value(QStringLiteral("--convert")))
        steps.convertExtension = ParseOutputExtension(QStringLiteral("--convert"), *convert);
    // The assembled steps and options go to a single ExecuteRun named process.
    return ExecuteRun(QStringLiteral("process"), steps, options);
}

// The table is laid out in step order, using the shared builders for crop, resize box, canvas,
// stamp and watermark. The prefixes differ in form: crop-, resize- and canvas- have no dashes,
// while --stamp- and --watermark- have them. Each matches what the reading code above passes, and
// changing one side alone would break the pairing.
OptionTable ProcessOptionTable() {
    OptionTable table{
        {{"preset"}, "NAME", "start from this saved preset's steps and output options", {}},
        {{"rotate"}, "A", "rotate by A degrees", {}},
        {{"anticlockwise"}, {}, "rotate anticlockwise", {}},
        {{"mirror"}, "DIRECTION", "mirror horizontal or vertical (instead of rotating)", {"horizontal", "vertical"}},
    };
    table = Joined(table, CropOptionTable(QStringLiteral("crop-")));
    table = Joined(table, OptionTable{
                              {{"resize"}, "WxH", "resize to W x H pixels", {}},
                              {{"resize-width"}, "W", "resize to W pixels wide, with --keep-ratio", {}},
                              {{"resize-percent"}, "P", "resize to P percent", {}},
                              {{"keep-ratio"}, {}, "keep the aspect ratio when resizing", {}},
                              FilterOption(),
                          });
    table = Joined(table, ResizeBoxOptionTable(QStringLiteral("resize-")));
    table = Joined(table, CanvasOptionTable(QStringLiteral("canvas-")));
    table = Joined(table, StampOptionTable(QStringLiteral("--stamp-")));
    table.push_back(
        {{"watermark"}, "PATH", "blend this picture in (read for every image; a missing file is skipped)", {}});
    table = Joined(table, WatermarkOptionTable(QStringLiteral("--watermark-"), QString()));
    table.push_back({{"convert"}, "EXT", "write every file with this extension; otherwise each keeps its own", {}});
    // The shared run options come last.
    return Joined(table, RunOptionTable());
}

// The help text promises the step order and the refusal of a box below 1 pixel with status 2.
// Neither the order nor that status is decided in this file.
const CliRegistration kProcess({"process",
                                "rotate or mirror, crop, resize, canvas, stamp, watermark and convert in one pass",
                                true, RunProcessCommand, "[steps] [options] FILE...",
                                "Each step is on when its first option is given; the steps run in this order\n"
                                "whatever the order given: rotate or mirror, crop, resize, canvas, stamp,\n"
                                "watermark, convert.\n"
                                "--stamp-from-exif turns the stamp on as --stamp-date does.\n"
                                "--resize-mode fit or fill takes its box from --resize WxH, long or short its\n"
                                "length from --resize-side; they never enlarge unless --resize-enlarge is given\n"
                                "and refuse a box or side below 1 pixel (exit status 2).\n"
                                "--preset NAME runs a preset saved in the advanced window; a step or an output\n"
                                "option given on the command line replaces the preset's.\n\n" +
                                    RunOutputHelp(),
                                ProcessOptionTable});

}  // namespace

}  // namespace tolvane::cli

/*
 * Builds the image work a run applies as closures over copies of the parameters, stored in a
 * RunPlan. A single operation becomes one closure. A smooth resize instead goes to
 * plan.resizeOnRead so the size is set during reading, leaving only Fill's cut in plan.work. The
 * advanced pipeline runs its steps in a fixed order and keys the fixed steps by their parameters.
 * Its watermark is loaded through WatermarkSource, which reloads only when the file's stat
 * identity changes. UseAdvancedSteps also decides when a turn or crop can run losslessly and when
 * the resize can move into the read.
 */
#include "core/batch/ImageSteps.h"

#include <sys/stat.h>

#include <QDataStream>
#include <QFile>

#include "core/batch/WorkNotes.h"
#include "core/batch/WorkSource.h"
#include "core/common/Error.h"
#include "core/common/NativeName.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/PhotoDate.h"
#include "core/imaging/ops/Resample.h"
#include "core/imaging/ops/ResizeBox.h"

namespace tolvane::batch {

namespace ops = imaging::ops;

namespace {

// Fill scales to cover its box; what overflows is cut off here.
void CutToFill(QImage& image, const ops::ResizeParams& params) {
    const QRect cut = ops::FillCut(image.size(), params);
    // The copy is made only when the cut differs from the image, so an exact fit is left
    // untouched.
    if (cut.size() != image.size()) image = image.copy(cut);
}

// The size to resize a `source`-sized image to. The two older modes take odd values (a side
// of 0, a percentage of 100) as "leave it": the row then says the file kept its size.
QSize NotedTarget(QSize source, const ops::ResizeParams& params) {
    const QSize target = ops::ComputeResizeTarget(source, params);
    // Example: a percentage of 100 on an 800 x 600 image resolves to 800 x 600, so the row notes
    // that it kept its size. Box modes and empty sources are never noted.
    if (!ops::IsBoxMode(params.mode) && !source.isEmpty() && ops::ResolveResampleSize(source, target) == source)
        NoteOnRow(QStringLiteral("not resized, kept at its size of %1 x %2").arg(source.width()).arg(source.height()));
    return target;
}

void Resize(QImage& image, const ops::ResizeParams& params) {
    image = ops::ResizeImage(image, NotedTarget(image.size(), params), params.filter);
    CutToFill(image, params);
}

}  // namespace

ImageWork ResizeWork(const ops::ResizeParams& params) {
    return [params](QImage& image) { Resize(image, params); };
}

void UseResize(RunPlan& plan, const ops::ResizeParams& params) {
    if (params.filter != ops::ResampleFilter::Smooth) {
        plan.work = ResizeWork(params);
        return;
    }
    // Earlier work is cleared first. Only Fill still needs a step after the reduced read: cutting
    // off what overflows.
    plan.work = {};
    if (params.mode == ops::ResizeMode::Fill) plan.work = [params](QImage& image) { CutToFill(image, params); };
    plan.resizeOnRead = [params](QSize source) { return NotedTarget(source, params); };
}

ImageWork RotateWork(const ops::RotateParams& params) {
    return [params](QImage& image) { image = ops::RotateImage(image, params); };
}

ImageWork MirrorWork(ops::MirrorDirection direction) {
    return [direction](QImage& image) { ops::MirrorInPlace(image, direction); };
}

ImageWork DateStampWork(const ops::DateStampParams& params) {
    return [params](QImage& image) {
        // The stamp parameters are rebuilt for each image from CurrentWorkSource, so a photo date
        // follows the file being worked on.
        image = ops::DrawDateStamp(std::move(image), imaging::StampParamsFor(params, CurrentWorkSource()));
    };
}

ImageWork CropWork(const ops::CropParams& params) {
    return [params](QImage& image) { image = ops::CropImage(image, params); };
}

ImageWork CanvasWork(const ops::CanvasParams& params) {
    return [params](QImage& image) { image = ops::PadToCanvas(image, params); };
}

std::optional<imaging::Turn> TurnOf(const ops::RotateParams& params) {
    return imaging::QuarterTurnOf(ops::AnticlockwiseAngle(params.angle, params.clockwise));
}

imaging::Turn TurnOf(ops::MirrorDirection direction) {
    return direction == ops::MirrorDirection::Horizontal ? imaging::Turn::MirrorHorizontal
                                                         : imaging::Turn::MirrorVertical;
}

void UseSingleWatermark(RunPlan& plan, const SingleWatermark& watermark) {
    // setUp and the work closure share one picture: setUp fills it once before the first file, and
    // every image reads it afterwards.
    auto picture = std::make_shared<QImage>();
    const QString file = watermark.file;
    plan.setUp = [picture, file] {
        if (file.isEmpty()) throw Error(QStringLiteral("No watermark file is given."));
        imaging::LoadImageByExtension(file, *picture);
    };
    const ops::WatermarkParams params = watermark.params;
    plan.work = [picture, params](QImage& image) { ops::ApplyWatermark(image, *picture, params); };
}

std::optional<QImage> WatermarkSource::current() {
    const QByteArray name = NativeName(file_);
    struct stat info {};
    // A missing file or empty name gives nullopt, and the caller skips the watermark for that
    // image.
    if (file_.isEmpty() || ::stat(name.constData(), &info) != 0) return std::nullopt;
    // The change time is folded into nanoseconds: seconds × 1e9 + nanoseconds, so changes within
    // one second are seen.
    const Stamp now{static_cast<long long>(info.st_size),
                    static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
                    static_cast<long long>(info.st_ino), static_cast<long long>(info.st_dev)};
    std::lock_guard lock(mutex_);
    if (now != stamp_ || picture_.isNull()) {
        // The stamp is reset before loading: if the load throws, the next call still sees a
        // mismatch and tries again.
        stamp_ = Stamp{};
        picture_ = imaging::LoadImageByExtension(file_);
        stamp_ = now;
    }
    return picture_;
}

AdvancedPipeline MakeAdvancedPipeline(const AdvancedSteps& steps) {
    AdvancedPipeline pipeline;
    // Each present step writes a letter tag and then its parameters, in pipeline order, so
    // different sets of steps cannot give the same bytes. The watermark is left out because its
    // file may change between images.
    QDataStream key(&pipeline.fixedKey, QIODevice::WriteOnly);
    if (steps.rotateOrMirror) {
        if (const auto* rotate = std::get_if<ops::RotateParams>(&steps.rotateOrMirror->step))
            key << 'R' << rotate->angle << rotate->clockwise << rotate->background.rgba();
        else
            key << 'M' << static_cast<int>(std::get<ops::MirrorDirection>(steps.rotateOrMirror->step));
    }
    if (const auto& crop = steps.crop)
        key << 'C' << static_cast<int>(crop->mode) << crop->x << crop->y << crop->width << crop->height
            << crop->ratio.across << crop->ratio.down << static_cast<int>(crop->anchor) << crop->tolerance;
    if (const auto& canvas = steps.canvas)
        key << 'P' << static_cast<int>(canvas->mode) << canvas->width << canvas->height << canvas->ratio.across
            << canvas->ratio.down << canvas->colour.rgba() << static_cast<int>(canvas->anchor);
    if (const auto& resize = steps.resize)
        key << 'S' << static_cast<int>(resize->mode) << resize->width << resize->height << resize->preserveRatio
            << resize->percentage << static_cast<int>(resize->filter) << resize->side
            << static_cast<int>(resize->shrinkOnly.has_value() ? *resize->shrinkOnly : -1);
    if (const auto& stamp = steps.stamp)
        key << 'T' << stamp->date << stamp->time << stamp->fontFamily << stamp->pointSize << stamp->colorRef << stamp->x
            << stamp->y << stamp->usePhotoDate << static_cast<int>(stamp->anchor) << stamp->margin.value
            << stamp->margin.percent;
    // The steps are captured by value and applied as rotate or mirror, crop, resize, canvas, then
    // stamp.
    pipeline.fixedSteps = [steps](QImage& image) {
        if (steps.rotateOrMirror) {
            if (const auto* rotate = std::get_if<ops::RotateParams>(&steps.rotateOrMirror->step))
                image = ops::RotateImage(image, *rotate);
            else
                ops::MirrorInPlace(image, std::get<ops::MirrorDirection>(steps.rotateOrMirror->step));
        }
        if (steps.crop) image = ops::CropImage(image, *steps.crop);
        if (steps.resize) Resize(image, ops::WholeResizeParams(*steps.resize));
        if (steps.canvas) image = ops::PadToCanvas(image, *steps.canvas);
        if (steps.stamp)
            image = ops::DrawDateStamp(std::move(image), imaging::StampParamsFor(*steps.stamp, CurrentWorkSource()));
    };
    if (steps.watermark) {
        // The source is shared by every copy of the closure, so its cached picture lasts the whole
        // run.
        auto source = std::make_shared<WatermarkSource>(steps.watermark->file);
        pipeline.watermark = [source, params = steps.watermark->params](QImage& image) {
            if (const std::optional<QImage> picture = source->current()) ops::ApplyWatermark(image, *picture, params);
        };
    }
    return pipeline;
}

void UseAdvancedSteps(RunPlan& plan, const AdvancedSteps& steps) {
    plan.readPoint = ReadPoint::First;
    plan.fixedExtension = steps.convertExtension;
    // Lossless handling is considered only when no step that changes pixels is ticked.
    if (!steps.resize && !steps.canvas && !steps.stamp && !steps.watermark) {
        std::optional<imaging::Turn> turn;
        if (steps.rotateOrMirror) {
            if (const auto* rotate = std::get_if<ops::RotateParams>(&steps.rotateOrMirror->step))
                turn = TurnOf(*rotate);
            else
                turn = TurnOf(std::get<ops::MirrorDirection>(steps.rotateOrMirror->step));
        }
        // A crop follows a turn without loss only when the turn is one too.
        const bool turnsLosslessly = !steps.rotateOrMirror || turn;
        // Example: rotating 45° with a crop gives no turn, so turnsLosslessly is false and neither
        // lossless field is set.
        if (steps.crop && turnsLosslessly && ops::CutsByPosition(*steps.crop)) plan.losslessCrop = steps.crop;
        // The turn is lossless only when there is no crop or the crop is lossless too; otherwise
        // both are done on decoded pixels.
        if (!steps.crop || plan.losslessCrop) plan.losslessTurn = turn;
    }
    // A smooth resize runs as the image is read when what comes before it commutes with it:
    // a mirror, or a turn by quarters (the size asked for turned with it). A free angle
    // grows the canvas by its geometry, and a crop has to cut the full picture, so those
    // runs read in full.
    AdvancedSteps rest = steps;
    bool resizeOnRead = steps.resize && steps.resize->filter == ops::ResampleFilter::Smooth && !steps.crop;
    bool turnsSides = false;
    // A mirror keeps the read resize with the sides unchanged; only a rotation is checked here.
    if (resizeOnRead && steps.rotateOrMirror) {
        if (const auto* rotate = std::get_if<ops::RotateParams>(&steps.rotateOrMirror->step)) {
            const std::optional<imaging::Turn> turn = TurnOf(*rotate);
            resizeOnRead = turn.has_value();
            // Quarter turns swap width and height; a half turn does not.
            turnsSides = turn == imaging::Turn::Clockwise || turn == imaging::Turn::Anticlockwise;
        }
    }
    if (resizeOnRead) {
        plan.resizeOnRead = [params = ops::WholeResizeParams(*steps.resize), turnsSides](QSize source) {
            if (!turnsSides) return NotedTarget(source, params);
            // For a quarter turn, the target is worked out on the source with its sides swapped,
            // as it will look after the turn, and then swapped back to fit the read.
            return NotedTarget(source.transposed(), params).transposed();
        };
        // Fill still has to cut what overflows its box after the turn; resizing the covering
        // image that comes from the read again leaves its size as it is, so the step stays.
        if (steps.resize->mode != ops::ResizeMode::Fill) rest.resize.reset();
    }
    // The pipeline is built from the remaining steps, and its watermark, when set, runs after the
    // fixed steps.
    plan.work = [pipeline = MakeAdvancedPipeline(rest)](QImage& image) {
        pipeline.fixedSteps(image);
        if (pipeline.watermark) pipeline.watermark(image);
    };
}

}  // namespace tolvane::batch

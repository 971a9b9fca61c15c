#pragma once
// The work each run does on a loaded image: the single operations, and the advanced
// pipeline's steps in their fixed order (rotate or mirror, crop, resize, canvas, date and
// time stamp, watermark), followed by its optional format conversion.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

#include "core/batch/RunPlan.h"
#include "core/imaging/ops/Canvas.h"
#include "core/imaging/ops/Crop.h"
#include "core/imaging/ops/DateStamp.h"
#include "core/imaging/ops/Mirror.h"
#include "core/imaging/ops/Resize.h"
#include "core/imaging/ops/Rotate.h"
#include "core/imaging/ops/Watermark.h"

namespace tolvane::batch {

ImageWork ResizeWork(const imaging::ops::ResizeParams& params);
// The resize as a run's whole work: plan.work, or for a smooth resize plan.resizeOnRead, so
// that a large JPEG reduction decodes at a reduced scale.
void UseResize(RunPlan& plan, const imaging::ops::ResizeParams& params);
ImageWork RotateWork(const imaging::ops::RotateParams& params);
ImageWork MirrorWork(imaging::ops::MirrorDirection direction);
ImageWork DateStampWork(const imaging::ops::DateStampParams& params);
ImageWork CropWork(const imaging::ops::CropParams& params);
ImageWork CanvasWork(const imaging::ops::CanvasParams& params);

// The turn a rotation or mirror is, for RunPlan::losslessTurn (nullopt for an angle that is
// not a multiple of 90 degrees).
std::optional<imaging::Turn> TurnOf(const imaging::ops::RotateParams& params);
imaging::Turn TurnOf(imaging::ops::MirrorDirection direction);

// The single-mode watermark: its file is read once, before the first file (an empty,
// missing or unreadable file ends the run there), and blended into every image.
struct SingleWatermark {
    QString file;
    imaging::ops::WatermarkParams params;
};
// Fills plan.setUp and plan.work.
void UseSingleWatermark(RunPlan& plan, const SingleWatermark& watermark);

// The watermark picture of the advanced pipeline, read for every image: a file that is
// missing gives nothing (the step is skipped), an unreadable one throws FileError. The
// decoded picture is kept while the file's size, time and identity stay the same.
class WatermarkSource {
public:
    explicit WatermarkSource(QString file) : file_(std::move(file)) {}
    std::optional<QImage> current();  // thread-safe

private:
    struct Stamp {
        long long size = -1, modifiedNs = -1, inode = -1, device = -1;
        bool operator==(const Stamp&) const = default;
    };
    QString file_;
    std::mutex mutex_;
    Stamp stamp_;
    QImage picture_;
};

struct RotateOrMirror {
    std::variant<imaging::ops::RotateParams, imaging::ops::MirrorDirection> step;
};

struct AdvancedWatermark {
    QString file;
    imaging::ops::WatermarkParams params;
};

// The ticked steps of the advanced pipeline; an empty optional is an unticked step.
struct AdvancedSteps {
    std::optional<RotateOrMirror> rotateOrMirror;
    std::optional<imaging::ops::CropParams> crop;
    std::optional<imaging::ops::AdvancedResizeParams> resize;
    std::optional<imaging::ops::CanvasParams> canvas;
    std::optional<imaging::ops::DateStampParams> stamp;
    std::optional<AdvancedWatermark> watermark;
    std::optional<QString> convertExtension;  // with its dot; "" for no extension
};

// The advanced pipeline's work in two parts: the steps whose result follows from their
// parameters alone (rotate or mirror, crop, resize, canvas, stamp), with a key that differs whenever that
// result would, so a caller may keep it; then the watermark, which reads its file for every
// image. Running `fixedSteps` and then `watermark` (when set) is the whole work.
struct AdvancedPipeline {
    QByteArray fixedKey;
    ImageWork fixedSteps;
    ImageWork watermark;
};
AdvancedPipeline MakeAdvancedPipeline(const AdvancedSteps& steps);

// Fills plan.work, plan.readPoint (read and process first) and plan.fixedExtension (the
// convert step: no format question is ever asked then), plan.losslessTurn when a turn or
// mirror is the only step, and plan.losslessCrop when a crop by position is, alone or after
// a turn by quarters or a mirror. A smooth resize after nothing but a mirror or a turn by
// quarters (no crop) is done as the image is read (plan.resizeOnRead), before that step.
void UseAdvancedSteps(RunPlan& plan, const AdvancedSteps& steps);

}  // namespace tolvane::batch

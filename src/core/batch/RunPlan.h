#pragma once
// Everything a batch run needs to know before it starts.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <optional>

#include "core/batch/OutputPaths.h"
#include "core/imaging/LosslessTurn.h"
#include "core/imaging/PhotoOptions.h"
#include "core/imaging/ops/Crop.h"
#include "core/settings/OverwritePolicy.h"

namespace tolvane::batch {

class RunJournal;

// When a run reads its source, relative to the decisions about its output. This is what
// the runs differ in, and what a user can observe (which errors and questions come first).
enum class ReadPoint {
    WhenWriting,     // Convert: decide first; a file that is skipped is never read
    AfterExtension,  // the single operations: extension (and its question), then read, then policy
    First,           // the advanced pipeline: read and process, then extension and policy
};

// Work done on a loaded image, on a worker thread; several files run it at once, so it
// must not change shared state. Throws tolvane::Error for a file that cannot be handled.
using ImageWork = std::function<void(QImage& image)>;

struct RunPlan {
    QStringList sources;   // the task list, in order
    QString outputFolder;  // empty with outputsBesideSources: each output goes to its source's folder
    bool outputsBesideSources = false;
    // Per row (parallel to `sources`) or empty: the folder below outputFolder that the row's
    // output goes to ("" for outputFolder itself), so that a folder tree keeps its shape. The
    // folders are made as the files are written.
    QStringList outputSubfolders;
    settings::OverwritePolicy policy = settings::OverwritePolicy::Query;
    QString collisionPattern = QStringLiteral("%Name%_New");
    ReadPoint readPoint = ReadPoint::AfterExtension;
    // Set: every output gets this extension and nothing is asked (Convert, and the advanced
    // pipeline's convert step). Unset: each file keeps its own, or the default / question.
    std::optional<QString> fixedExtension;
    FormatDefaults formatDefaults;
    ImageWork work;  // may be empty: the file is written as read
    // Set: each image is smoothly resized as it is read, before `work`, to the size this
    // gives for the image's (upright) size, so that a large JPEG reduction can decode at a
    // reduced scale (see LoadImageResized).
    std::function<QSize(QSize source)> resizeOnRead;
    // Runs once before the first file (e.g. loads the single-mode watermark); an Error
    // thrown here ends the run before any file.
    std::function<void()> setUp;
    int jobs = 0;  // files worked on at once; 0 = the number of cores
    // Bytes of decoded images held at once; reading ahead waits beyond it (the next file to
    // finish always goes). 0 = DefaultMemoryBudget().
    qint64 memoryBudget = 0;
    bool keepGoing = false;  // a failed file is marked Failed and the run goes on
    // How sources are read and outputs encoded (the defaults give the plain behaviour).
    imaging::PhotoOptions photo;
    // Set when `work` is exactly this turn and nothing else: a JPEG written as JPEG is then
    // turned without re-encoding where that is exact (and photo.losslessTurns is on).
    std::optional<imaging::Turn> losslessTurn;
    // Set when `work` is exactly this crop, after losslessTurn when that is set too: a JPEG
    // written as JPEG is then cut without re-encoding where the part's corner lies on its
    // block grid (and photo.losslessTurns is on).
    std::optional<imaging::ops::CropParams> losslessCrop;
    // Each written temporary is read back by our own reader, and must hold an image of the
    // size written, before it replaces anything; a file that does not read back fails its row
    // and its target is left as it was.
    bool verify = false;
    // Set: every file put in place is recorded there (and a file it replaces is kept in the
    // Trash first when the journal says so), on the thread that runs the engine.
    RunJournal* journal = nullptr;
    // For tests only: called on a worker with each encoded temporary (its stream, positioned
    // at its end) before the check, so a test can stand in for a writer that goes wrong.
    std::function<void(std::FILE* temporary)> afterEncode;
};

}  // namespace tolvane::batch

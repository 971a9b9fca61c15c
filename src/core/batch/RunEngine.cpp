#include "core/batch/RunEngine.h"

#include <sys/stat.h>

#include <QHash>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/batch/MemoryBudget.h"
#include "core/batch/RunDecisions.h"
#include "core/batch/RunErrors.h"
#include "core/batch/RunJournal.h"
#include "core/batch/SameFile.h"
#include "core/batch/TurnOutcome.h"
#include "core/batch/WorkNotes.h"
#include "core/batch/WorkSource.h"
#include "core/batch/WorkerPool.h"
#include "core/common/AtomicFile.h"
#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"
#include "core/imaging/DecodeAdmission.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/ReadBack.h"

namespace tolvane::batch {

namespace {

// How often the deciding thread looks at the run state while it waits (Stop may come from
// a signal handler, which cannot wake a condition variable).
constexpr auto kPollInterval = std::chrono::milliseconds(50);

struct Slot {
    enum class Step { Extension, Read, Policy, Decided };

    int row = 0;
    QString source;

    // Deciding thread only.
    Step step = Step::Extension;
    QString extension;
    bool began = false;      // a question was asked for this row: Pause and Stop were honoured then
    int mustReadAfter = -1;  // an earlier row writes this file's source: read only after it

    // Shared with the workers, guarded by the run's mutex.
    QString target;
    bool write = false;
    bool replace = false;  // the target is written over (else only while its name is free)
    bool skip = false;
    bool scheduled = false;  // a task for this slot is queued or running
    bool reading = false;    // that task reads the source
    qint64 bytes = 0;        // of `image` (and its read-back copy), counted in the run's held bytes
    qint64 reserved = 0;     // the bytes its admitted read may reach, until the read is done
    qint64 heldBack = 0;     // a read ahead held back for want of memory: the bytes it needs
    bool prepared = false;
    int finishedBeforeRead = 0;  // rows finished when the read began
    bool encoded = false;        // in its temporary, synced to the storage device
    QString error;               // not empty: this file failed
    QImage image;
    QByteArray turnedJpeg;             // instead of `image`: the output, turned without re-encoding
    std::optional<int> jpegQuality;    // a turn re-encoded at the source's own quality
    QString note;                      // for the host, when the row is Done
    imaging::SourceMetadata metadata;  // what the source carried, when the plan keeps it
    std::unique_ptr<AtomicFile> output;
};

class BatchRun {
public:
    BatchRun(const RunPlan& plan, RunControl& control, RunHost& host)
        : plan_(plan),
          control_(control),
          host_(host),
          rowCount_(static_cast<int>(plan.sources.size())),
          jobs_(plan.jobs > 0 ? plan.jobs : DefaultJobCount()),
          window_(jobs_ + 2),
          budget_(plan.memoryBudget > 0 ? plan.memoryBudget : DefaultMemoryBudget()),
          defaults_(plan.formatDefaults) {}

    RunSummary run();

private:
    void loop();
    enum class Outcome { Progress, Wait, End };
    using Lock = std::unique_lock<std::mutex>;

    Slot& slotOf(int row) { return *slots_[static_cast<size_t>(row - finishNext_)]; }
    void fillWindow();
    void scheduleReady();
    bool schedule(Slot& slot);
    bool admitRead(const Slot& slot) const;
    bool fitsBeside(const Slot& slot, qint64 bytes) const;
    void admitDecode(Slot& slot, qint64 bytes);
    bool turnsLosslessly(const QString& source) const;
    bool repacksAsJxl(const QString& source) const;
    void dropImage(Slot& slot);
    void work(Slot* slot);
    void syncOutput(Slot* slot);
    Outcome tryFinishHead(Lock& lock);
    struct Placement {
        Outcome outcome = Outcome::Progress;
        bool placed = false;
        QString error;
    };
    Placement place(Lock& lock, Slot& head, AtomicFile& output);
    Outcome decideAgain(Lock& lock, Slot& slot, int tries);
    Outcome askOverwrite(Lock& lock, const Slot& slot, OverwriteDecision& decision);
    bool answeredForAll(OverwriteDecision& decision) const;
    Outcome tryDecide(Lock& lock, Slot& slot);
    Outcome stepExtension(Lock& lock, Slot& slot);
    Outcome stepRead(Slot& slot);
    Outcome stepPolicy(Lock& lock, Slot& slot);
    Outcome beginRow(Slot& slot);
    Outcome passBetweenFiles(Lock& lock, Slot& slot);
    Outcome takeTurnToAsk(Lock& lock, Slot& slot);
    void finishRow(Lock& lock, int row, RowStatus status, const QString& output, bool showProgress = true);
    void end(Lock& lock, RunEnd how);
    void dropWork(Lock& lock, RunEnd how);
    Outcome failRun(Lock& lock, const QString& message);
    void abandon();
    int pendingClaim(const QString& key, int beforeRow) const;
    void forgetOldClaims();
    QImage takeSpareImage();
    void keepSpareImage(QImage image);

    const RunPlan& plan_;
    RunControl& control_;
    RunHost& host_;
    const int rowCount_;
    const int jobs_;
    const int window_;
    const qint64 budget_;
    FormatDefaults defaults_;
    // Deciding thread only: what the user answered for the whole run.
    QHash<QString, QString> formatAnswers_;  // FormatQueryLabel -> the extension chosen for it
    std::optional<OverwriteDecision::Kind> overwriteForAll_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Slot>> slots_;  // rows finishNext_ .. finishNext_ + size - 1
    int finishNext_ = 0;
    int decideNext_ = 0;
    bool cancelled_ = false;
    QHash<QString, int> claims_;       // output path -> last row that writes it
    QSet<QString> writtenFolders_;     // folders given a file by this run, synced at its end
    std::vector<QImage> spareImages_;  // decoded frames kept for reuse
    // Memory: bytes of decoded images held (in slots and spares), reads under way, and the
    // largest image seen, which stands for a read's size before it is known.
    qint64 heldBytes_ = 0;
    qint64 peakBytes_ = 0;
    int readsInFlight_ = 0;
    qint64 readEstimate_ = 0;
    RunSummary summary_;
    bool ended_ = false;
    std::unique_ptr<WorkerPool> pool_;
    std::unique_ptr<WorkerPool> syncPool_;  // one thread per file in flight
};

RunSummary BatchRun::run() {
    control_.beginRun();
    if (plan_.setUp) {
        try {
            plan_.setUp();
        } catch (...) {
            host_.fileFailed(-1, CurrentErrorText(QString()));
            control_.endRun();
            summary_.notReached = rowCount_;
            summary_.end = RunEnd::Failed;
            host_.runEnded(summary_);
            return summary_;
        }
    }
    pool_ = std::make_unique<WorkerPool>(jobs_);
    syncPool_ = std::make_unique<WorkerPool>(window_);
    try {
        loop();
    } catch (...) {
        abandon();
        throw;
    }
    return summary_;
}

void BatchRun::loop() {
    Lock lock(mutex_);
    while (!ended_) {
        if (finishNext_ == rowCount_) {
            end(lock, RunEnd::Completed);
            break;
        }
        if (control_.stopped() && !(!slots_.empty() && slots_.front()->began)) {
            end(lock, RunEnd::Stopped);
            break;
        }
        fillWindow();
        scheduleReady();
        Outcome outcome = tryFinishHead(lock);
        if (outcome == Outcome::Wait && decideNext_ < finishNext_ + static_cast<int>(slots_.size()))
            outcome = tryDecide(lock, slotOf(decideNext_));
        if (outcome == Outcome::Wait) changed_.wait_for(lock, kPollInterval);
    }
}

void BatchRun::fillWindow() {
    while (static_cast<int>(slots_.size()) < window_ && finishNext_ + static_cast<int>(slots_.size()) < rowCount_) {
        auto slot = std::make_unique<Slot>();
        slot->row = finishNext_ + static_cast<int>(slots_.size());
        slot->source = plan_.sources[slot->row];
        slot->step = plan_.readPoint == ReadPoint::First ? Slot::Step::Read : Slot::Step::Extension;
        slots_.push_back(std::move(slot));
    }
}

// Reads ahead (every run that reads before deciding) and encodes what has been decided.
void BatchRun::scheduleReady() {
    for (const auto& owned : slots_) {
        Slot& slot = *owned;
        if (slot.scheduled || !slot.error.isEmpty()) continue;
        const bool readAhead = plan_.readPoint != ReadPoint::WhenWriting && !slot.prepared;
        const bool encode = slot.write && !slot.encoded && slot.mustReadAfter < finishNext_;
        if (readAhead || encode) schedule(slot);
    }
}

// False when the slot needs a read that the memory budget does not admit yet.
bool BatchRun::schedule(Slot& slot) {
    const bool read = !slot.prepared;
    if (read && !admitRead(slot)) return false;
    slot.scheduled = true;
    slot.reading = read;
    if (read) ++readsInFlight_;
    Slot* target = &slot;
    pool_->submit(slot.row, [this, target] { work(target); });
    return true;
}

// The next file to finish may always be read, so the run never waits for itself; a file
// further ahead only when it fits beside what is held and read already (a read whose header
// was seen counts its own size, others the largest seen). Until one size is known, files
// ahead are read one at a time.
bool BatchRun::admitRead(const Slot& slot) const {
    if (slot.row == finishNext_ || (heldBytes_ == 0 && readsInFlight_ == 0)) return true;
    if (readEstimate_ == 0 && slot.heldBack == 0) return readsInFlight_ == 0;
    return fitsBeside(slot, slot.heldBack > 0 ? slot.heldBack : readEstimate_);
}

// True when `bytes` for `slot` fit the budget beside what is held and what the other reads
// may reach, and no earlier file waits for memory (reads ahead are admitted in list order, so
// the file that finishes next is never the one left waiting behind later ones).
bool BatchRun::fitsBeside(const Slot& slot, qint64 bytes) const {
    qint64 committed = heldBytes_;
    for (const auto& other : slots_) {
        if (other.get() == &slot) continue;
        if (other->row < slot.row && other->heldBack > 0 && !other->prepared) return false;
        if (other->reading) committed += other->reserved > 0 ? other->reserved : readEstimate_;
    }
    return committed + bytes <= budget_;
}

// Thrown on a worker whose read does not fit yet: the read is given up before it allocates
// and scheduled again when memory is free.
struct ReadHeldBack {
    qint64 bytes;
};

// A read's header is known: `bytes` is what it may reach. Admitted when it fits, or when it
// is the next file to finish, or when nothing else holds memory (after spare frames are let
// go); otherwise held back.
void BatchRun::admitDecode(Slot& slot, qint64 bytes) {
    Lock lock(mutex_);
    if (!fitsBeside(slot, bytes)) {
        for (const QImage& spare : spareImages_) heldBytes_ -= spare.sizeInBytes();
        spareImages_.clear();
    }
    const bool alone = heldBytes_ == 0 && readsInFlight_ == 1;
    if (slot.row != finishNext_ && !alone && !fitsBeside(slot, bytes)) throw ReadHeldBack{bytes};
    slot.reserved = bytes;
    slot.heldBack = 0;
}

// The plan's work is a turn and/or a crop alone and this JPEG source is written as JPEG (a JPEG source
// keeps its own extension unless the plan fixes another, since JPEG is always writable).
bool BatchRun::turnsLosslessly(const QString& source) const {
    // A read-back check compares with the image written, which a turned file never had.
    if ((!plan_.losslessTurn && !plan_.losslessCrop) || !plan_.photo.losslessTurns || plan_.verify) return false;
    return imaging::IsJpegToJpeg(source, plan_.fixedExtension ? QStringLiteral("x") + *plan_.fixedExtension : source);
}

// Nothing changes the pixels of this JPEG source and it is written as JPEG XL: it can be
// re-packed without loss when the run asks for that.
bool BatchRun::repacksAsJxl(const QString& source) const {
    if (!plan_.photo.encode.jxlLosslessJpeg || plan_.work || plan_.resizeOnRead || plan_.losslessTurn || plan_.verify ||
        !plan_.fixedExtension)
        return false;
    return imaging::IsJpegToJxl(source, QStringLiteral("x") + *plan_.fixedExtension);
}

// The slot's image is no longer needed: keep its frame for reuse while that fits the budget.
void BatchRun::dropImage(Slot& slot) {
    heldBytes_ -= slot.bytes;
    slot.bytes = 0;
    keepSpareImage(std::move(slot.image));
    slot.image = QImage();
    slot.turnedJpeg = QByteArray();
    slot.metadata.reset();
}

// One worker step for a slot: read and process it unless that is done, then encode it into
// a temporary beside its target when the decision to write it has been made.
void BatchRun::work(Slot* slot) {
    Lock lock(mutex_);
    if (!cancelled_ && !slot->prepared) {
        slot->finishedBeforeRead = finishNext_;
        QImage image = takeSpareImage();
        const QString source = slot->source;
        lock.unlock();
        QString error;
        std::optional<QByteArray> turned;
        std::optional<int> jpegQuality;
        QString note;
        imaging::SourceMetadata metadata;
        imaging::SourceMetadata* keep = plan_.photo.keepMetadata ? &metadata : nullptr;
        imaging::ReadOptions read = plan_.photo.read;
        read.keepAlpha = ReadKeepsAlpha(plan_, source);
        // What a read may reach beside the decoder's own peak: a working copy while the
        // operations run, and the copy that checking the written file reads back.
        const bool works = plan_.work || plan_.resizeOnRead;
        // The source's decode only: files the operations read (a watermark) are not this read.
        bool admitted = false;
        const imaging::DecodeAdmissionScope admission([&](const imaging::ImageInfo& info, std::int64_t peak) {
            if (std::exchange(admitted, true)) return;
            const qint64 copy = DecodedBytes(info.width, info.height);
            admitDecode(*slot, peak + (works ? copy : 0) + (plan_.verify ? copy : 0));
        });
        qint64 heldBack = 0;
        const WorkNotesScope workNotes;
        try {
            if (turnsLosslessly(source) && plan_.losslessCrop) {
                const imaging::JpegTurnAttempt attempt = imaging::LoadJpegCropped(
                    source, plan_.losslessTurn.value_or(imaging::Turn::None),
                    [crop = *plan_.losslessCrop](QSize turned) { return imaging::ops::CropRect(turned, crop); },
                    plan_.photo.read, keep);
                turned = attempt.turned;
                TurnOutcome outcome = DescribeCrop(attempt, plan_.photo.encode);
                jpegQuality = outcome.jpegQuality;
                note = std::move(outcome.note);
            } else if (turnsLosslessly(source)) {
                const imaging::JpegTurnAttempt attempt = imaging::LoadJpegTurned(
                    source, *plan_.losslessTurn, plan_.photo.read, keep,
                    plan_.photo.trimPartialBlocks ? imaging::PartialBlocks::Trim : imaging::PartialBlocks::Refuse);
                turned = attempt.turned;
                TurnOutcome outcome = DescribeTurn(attempt, plan_.photo.encode);
                jpegQuality = outcome.jpegQuality;
                note = std::move(outcome.note);
            } else if (repacksAsJxl(source))
                turned = imaging::LoadJpegRepackedAsJxl(source, plan_.photo.read);  // the JPEG's metadata inside
            if (!turned) {
                if (plan_.resizeOnRead)
                    imaging::LoadImageResized(source, image, plan_.resizeOnRead, read, keep);
                else
                    imaging::LoadImageByExtension(source, image, read, keep);
                const WorkSourceScope workSource(source);
                if (plan_.work) plan_.work(image);
            }
        } catch (const ReadHeldBack& held) {
            heldBack = held.bytes;
        } catch (...) {
            error = CurrentErrorText(source);
            image = QImage();
            turned.reset();
            metadata.reset();
            note.clear();
        }
        if (error.isEmpty()) note = JoinedNotes(QStringList{note} + workNotes.notes());
        lock.lock();
        slot->reserved = 0;
        if (heldBack > 0) {
            slot->heldBack = heldBack;
            slot->reading = false;
            --readsInFlight_;
            slot->scheduled = false;
            changed_.notify_all();
            return;
        }
        slot->prepared = true;
        slot->image = std::move(image);
        slot->turnedJpeg = turned.value_or(QByteArray());
        slot->jpegQuality = jpegQuality;
        slot->note = note;
        slot->metadata = std::move(metadata);
        slot->bytes = slot->image.sizeInBytes() + slot->turnedJpeg.size() +
                      (plan_.verify ? DecodedBytes(slot->image.width(), slot->image.height()) : 0);
        heldBytes_ += slot->bytes;
        peakBytes_ = std::max(peakBytes_, heldBytes_);
        readEstimate_ = std::max(readEstimate_, slot->bytes);
        slot->error = error;
    }
    bool syncing = false;
    if (!cancelled_ && slot->write && slot->error.isEmpty() && !slot->encoded) {
        QImage image = slot->image;
        const QByteArray turned = slot->turnedJpeg;
        imaging::EncodeOptions encode = plan_.photo.encode;
        if (slot->jpegQuality) encode.jpegQuality = *slot->jpegQuality;
        const imaging::SourceMetadata metadata = slot->metadata;
        const QString target = slot->target;
        lock.unlock();
        std::unique_ptr<AtomicFile> file;
        QString error;
        try {
            // A tree's subfolders are made as their first file is written, so a run that
            // skips a whole folder leaves no empty one behind.
            if (!plan_.outputSubfolders.isEmpty()) MakeFolderPath(FolderOf(target));
            file = std::make_unique<AtomicFile>(target);
            if (!turned.isEmpty())
                imaging::WriteEncoded(turned, target, file->stream(), metadata);
            else
                imaging::EncodeImageByExtension(image, target, file->stream(), encode, metadata);
            if (plan_.afterEncode) plan_.afterEncode(file->stream());
            if (plan_.verify) imaging::CheckWrittenImage(image, target, file->stream());
        } catch (...) {
            error = CurrentErrorText(target);
            file.reset();  // removes the temporary
        }
        image = QImage();  // so the slot's frame is unshared again and can be reused
        lock.lock();
        slot->output = std::move(file);
        slot->error = error;
        dropImage(*slot);
        syncing = error.isEmpty() && !cancelled_;
        if (syncing)
            syncPool_->submit(slot->row, [this, slot] { syncOutput(slot); });
        else
            slot->encoded = true;
    }
    if (slot->reading) {
        slot->reading = false;
        --readsInFlight_;
    }
    if (!syncing) slot->scheduled = false;
    changed_.notify_all();
}

// Waits until the slot's encoded file is on the storage device. On threads of its own, not
// the in-order commit nor the encoding workers: the waits for the disk overlap each other
// (the file system writes them out together) and the other files' work.
void BatchRun::syncOutput(Slot* slot) {
    Lock lock(mutex_);
    AtomicFile* file = slot->output.get();
    const QString target = slot->target;
    lock.unlock();
    QString error;
    try {
        file->sync();
    } catch (...) {
        error = CurrentErrorText(target);
    }
    lock.lock();
    if (!error.isEmpty()) {
        slot->output.reset();
        slot->error = error;
    }
    slot->encoded = true;
    slot->scheduled = false;
    changed_.notify_all();
}

// The point between two files of the one-at-a-time loop: Pause holds the run here, Stop
// ends it here. A row that has asked a question already passed this point.
BatchRun::Outcome BatchRun::beginRow(Slot& slot) {
    if (slot.began) return Outcome::Progress;
    const RunState state = control_.state();
    if (state == rsPaused) return Outcome::Wait;
    if (state == rsStopped || state == rsQueryCancelled) return Outcome::End;
    return Outcome::Progress;
}

// Beyond the between-files point: a Stop seen there ends the run.
BatchRun::Outcome BatchRun::passBetweenFiles(Lock& lock, Slot& slot) {
    const Outcome outcome = beginRow(slot);
    if (outcome == Outcome::End) end(lock, RunEnd::Stopped);
    return outcome;
}

// A question is asked only once every earlier row is finished, at this row's between-files
// point; after it the row counts as begun.
BatchRun::Outcome BatchRun::takeTurnToAsk(Lock& lock, Slot& slot) {
    if (slot.row != finishNext_) return Outcome::Wait;
    const Outcome outcome = passBetweenFiles(lock, slot);
    if (outcome == Outcome::Progress) slot.began = true;
    return outcome;
}

BatchRun::Outcome BatchRun::tryFinishHead(Lock& lock) {
    Slot& head = *slots_.front();
    if (head.step != Slot::Step::Decided || head.scheduled) return Outcome::Wait;
    const bool failed = !head.error.isEmpty();
    if (!failed && !head.skip && !(head.write && head.encoded)) return Outcome::Wait;
    if (const Outcome passed = passBetweenFiles(lock, head); passed != Outcome::Progress) return passed;
    const int row = head.row;
    QString error = head.error;
    QString written;
    if (error.isEmpty() && head.write) {
        const std::unique_ptr<AtomicFile> output = std::move(head.output);
        const Placement placement = place(lock, head, *output);
        if (placement.outcome != Outcome::Progress) return placement.outcome;
        error = placement.error;
        if (placement.placed) written = head.target;
    }
    if (!error.isEmpty()) {
        lock.unlock();
        host_.fileFailed(row, error);
        lock.lock();
        ++summary_.failed;
        finishRow(lock, row, RowStatus::Failed, QString(), plan_.keepGoing);
        if (!plan_.keepGoing) {
            end(lock, RunEnd::Failed);
            return Outcome::End;
        }
        return Outcome::Progress;
    }
    if (head.skip)
        ++summary_.skipped;
    else
        ++summary_.done;
    finishRow(lock, row, head.skip ? RowStatus::Skipped : RowStatus::Done, written);
    return Outcome::Progress;
}

// Puts the head's file at its target: over what is there when the decision was to replace
// it, else only while the name is free. A file that took the name meanwhile (another
// program, another run) is never replaced: the row is decided again and placed under the
// name that decision gives, or skipped.
BatchRun::Placement BatchRun::place(Lock& lock, Slot& head, AtomicFile& output) {
    Placement result;
    for (int tries = 0;; ++tries) {
        const QString target = head.target;
        const bool replace = head.replace;
        lock.unlock();
        try {
            if (plan_.journal) plan_.journal->beforeWrite(target, replace);
            // The folders are synced once, when the run ends.
            if (replace)
                output.commit(FolderSync::ByCaller);
            else
                result.placed = output.commitWithoutReplacing(FolderSync::ByCaller);
            if (replace || result.placed) {
                result.placed = true;
                if (plan_.journal) plan_.journal->written(target);
            } else if (plan_.journal) {
                plan_.journal->writeFailed(target);
            }
        } catch (...) {
            result.error = CurrentErrorText(target);
            if (plan_.journal) plan_.journal->writeFailed(target);
        }
        lock.lock();
        if (result.placed) writtenFolders_.insert(FolderOf(target));
        if (result.placed || !result.error.isEmpty()) return result;
        result.outcome = decideAgain(lock, head, tries);
        if (result.outcome != Outcome::Progress || head.skip) return result;
        try {
            output.retarget(head.target);
        } catch (...) {
            result.error = CurrentErrorText(head.target);
            return result;
        }
    }
}

// Asks the host whether the row may replace `decision.path`, without holding the lock while
// the question is up. The answer turns the decision into Write or Skip; a question that fails
// or is cancelled ends the run.
BatchRun::Outcome BatchRun::askOverwrite(Lock& lock, const Slot& slot, OverwriteDecision& decision) {
    lock.unlock();
    OverwriteAnswer answer = OverwriteAnswer::Cancel;
    QString error;
    try {
        answer = host_.askOverwrite(slot.row, decision.path);
    } catch (...) {
        error = CurrentErrorText(QString());
    }
    lock.lock();
    if (!error.isEmpty()) return failRun(lock, error);
    if (answer == OverwriteAnswer::Cancel) {
        end(lock, RunEnd::Stopped);
        return Outcome::End;
    }
    const bool yes = answer == OverwriteAnswer::Yes || answer == OverwriteAnswer::YesToAll;
    decision.kind = yes ? OverwriteDecision::Write : OverwriteDecision::Skip;
    if (answer == OverwriteAnswer::YesToAll || answer == OverwriteAnswer::NoToAll) overwriteForAll_ = decision.kind;
    return Outcome::Progress;
}

// An overwrite question answered "to All" earlier in the run is not asked again.
bool BatchRun::answeredForAll(OverwriteDecision& decision) const {
    if (decision.kind != OverwriteDecision::Ask || !overwriteForAll_) return false;
    decision.kind = *overwriteForAll_;
    return true;
}

// The policy once more for a row whose free name was taken before its file got there.
BatchRun::Outcome BatchRun::decideAgain(Lock& lock, Slot& slot, int tries) {
    constexpr int kMostTries = 64;
    const auto taken = [&](const QString& path) {
        const int row = claims_.value(SameFileKey(path), -1);
        struct stat info {};
        return (row >= finishNext_ && row != slot.row) || ::lstat(NativeName(path).constData(), &info) == 0;
    };
    OverwriteDecision decision =
        tries < kMostTries ? ApplyOverwritePolicy(plan_.policy, plan_.collisionPattern, OutputFolderOf(plan_, slot.row),
                                                  slot.source, slot.extension, true, taken)
                           : OverwriteDecision{OverwriteDecision::Skip, QString()};
    bool replace = decision.kind == OverwriteDecision::Write && taken(decision.path);
    if (answeredForAll(decision)) {
        replace = true;
    } else if (decision.kind == OverwriteDecision::Ask) {
        if (const Outcome asked = askOverwrite(lock, slot, decision); asked != Outcome::Progress) return asked;
        replace = true;
    }
    if (decision.kind == OverwriteDecision::Write) {
        claims_.insert(SameFileKey(decision.path), slot.row);
        slot.target = decision.path;
        slot.replace = replace;
    } else {
        slot.skip = true;
    }
    return Outcome::Progress;
}

// A failed row that ends the run leaves the progress display where it was.
void BatchRun::finishRow(Lock& lock, int row, RowStatus status, const QString& output, bool showProgress) {
    const QString note = status == RowStatus::Done ? slots_.front()->note : QString();
    dropImage(*slots_.front());
    slots_.pop_front();
    ++finishNext_;
    if (finishNext_ % 1024 == 0) forgetOldClaims();
    lock.unlock();
    if (!note.isEmpty()) host_.rowNoted(row, note);
    host_.rowHandled(row, status, output);
    if (showProgress) host_.progressChanged(row + 1, ProgressPercent(row, rowCount_));
    lock.lock();
}

BatchRun::Outcome BatchRun::tryDecide(Lock& lock, Slot& slot) {
    for (;;) {
        Outcome outcome = Outcome::Progress;
        switch (slot.step) {
            case Slot::Step::Extension:
                outcome = stepExtension(lock, slot);
                break;
            case Slot::Step::Read:
                outcome = stepRead(slot);
                break;
            case Slot::Step::Policy:
                outcome = stepPolicy(lock, slot);
                break;
            case Slot::Step::Decided:
                ++decideNext_;
                return Outcome::Progress;
        }
        if (outcome != Outcome::Progress) return outcome;
    }
}

BatchRun::Outcome BatchRun::stepExtension(Lock& lock, Slot& slot) {
    const Slot::Step next = plan_.readPoint == ReadPoint::AfterExtension ? Slot::Step::Read : Slot::Step::Policy;
    // An extension answered earlier in the run keeps its answer, even past a never-ask default.
    const QString label = FormatQueryLabel(slot.source);
    const auto answered = formatAnswers_.constFind(label);
    const std::optional<QString> resolved = answered != formatAnswers_.cend()
                                                ? std::optional<QString>(*answered)
                                                : DecideOutputExtension(plan_, slot.source, defaults_);
    if (resolved) {
        slot.extension = *resolved;
        slot.step = next;
        return Outcome::Progress;
    }
    if (const Outcome turn = takeTurnToAsk(lock, slot); turn != Outcome::Progress) return turn;
    if (!control_.beginQuery()) {
        // A Pause or Stop landed after the between-files look: honour it there.
        slot.began = false;
        return passBetweenFiles(lock, slot);
    }
    lock.unlock();
    FormatAnswer answer;
    QString error;
    try {
        answer = host_.askOutputFormat(slot.row, slot.source, label);
    } catch (...) {
        error = CurrentErrorText(QString());
    }
    lock.lock();
    if (!error.isEmpty()) return failRun(lock, error);
    if (!answer.accepted) {
        control_.setState(rsQueryCancelled);
        end(lock, RunEnd::QueryCancelled);
        return Outcome::End;
    }
    control_.replace(rsWaitingForQuery, rsRunning);
    defaults_ = FormatDefaults{answer.extension, answer.neverAsk};
    formatAnswers_.insert(label, answer.extension);
    slot.extension = answer.extension;
    slot.step = next;
    return Outcome::Progress;
}

BatchRun::Outcome BatchRun::stepRead(Slot& slot) {
    const int writer = pendingClaim(SameFileKey(slot.source), slot.row);
    if (writer >= 0 && slot.prepared && slot.finishedBeforeRead <= writer && !slot.scheduled) {
        // Read before an earlier row replaced this source: read it again once that row is done.
        if (finishNext_ <= writer) return Outcome::Wait;
        slot.prepared = false;
        slot.error.clear();
        dropImage(slot);
    }
    if (!slot.prepared || slot.scheduled) {
        if (!slot.scheduled && finishNext_ > writer) schedule(slot);
        return Outcome::Wait;
    }
    if (!slot.error.isEmpty()) {
        slot.step = Slot::Step::Decided;
        return Outcome::Progress;
    }
    slot.step = plan_.readPoint == ReadPoint::First ? Slot::Step::Extension : Slot::Step::Policy;
    return Outcome::Progress;
}

BatchRun::Outcome BatchRun::stepPolicy(Lock& lock, Slot& slot) {
    const QString outputKey =
        SameFileKey(ComposeOutputPath(OutputFolderOf(plan_, slot.row), slot.source, slot.extension));
    const int claimant = claims_.value(outputKey, -1);
    // A finished claimant's file is on disk, where the decision finds it.
    const bool claimPending = claimant >= finishNext_ && claimant < slot.row;
    // An earlier row of this run writes there. With keepGoing it may yet fail, so learn its
    // fate first; otherwise a failure ends the run and the claim stands.
    if (claimPending && plan_.keepGoing) return Outcome::Wait;
    bool collisionNamePending = false;
    const auto claimedEarlier = [&](const QString& path) {
        const int row = claims_.value(SameFileKey(path), -1);
        const bool pending = row >= finishNext_ && row < slot.row;
        collisionNamePending = collisionNamePending || pending;
        return pending;
    };
    const OutputDecision decided = DecideOutput(plan_, slot.row, slot.extension, claimPending, claimedEarlier);
    OverwriteDecision decision = decided.decision;
    // Written over only where the policy chose the existing file; any other name is put in
    // place only while it is free.
    slot.replace = decided.exists && decision.path == decided.plainPath;
    // The same for a collision name an earlier row writes: its fate decides which name is free.
    if (collisionNamePending && plan_.keepGoing) return Outcome::Wait;
    if (!answeredForAll(decision) && decision.kind == OverwriteDecision::Ask) {
        if (const Outcome turn = takeTurnToAsk(lock, slot); turn != Outcome::Progress) return turn;
        if (const Outcome asked = askOverwrite(lock, slot, decision); asked != Outcome::Progress) return asked;
    }
    if (decision.kind == OverwriteDecision::Write) {
        if (plan_.readPoint == ReadPoint::WhenWriting)
            slot.mustReadAfter = pendingClaim(SameFileKey(slot.source), slot.row);
        claims_.insert(SameFileKey(decision.path), slot.row);
        slot.target = decision.path;
        slot.write = true;
        if (!slot.scheduled && slot.mustReadAfter < finishNext_) schedule(slot);
    } else {
        slot.skip = true;
        dropImage(slot);
    }
    slot.step = Slot::Step::Decided;
    return Outcome::Progress;
}

// The last row before `beforeRow` that writes the file of `key`, or -1.
int BatchRun::pendingClaim(const QString& key, int beforeRow) const {
    const int row = claims_.value(key, -1);
    return row < beforeRow ? row : -1;
}

// A claim matters while a file might have been read before the claiming row finished, and
// every file in flight was read after row finishNext_ - window_ had finished; older claims
// are dropped, so a list of any length keeps the table small.
void BatchRun::forgetOldClaims() {
    const int oldest = finishNext_ - window_;
    claims_.removeIf([oldest](const QHash<QString, int>::iterator& it) { return it.value() < oldest; });
}

QImage BatchRun::takeSpareImage() {
    if (spareImages_.empty()) return QImage();
    QImage image = std::move(spareImages_.back());
    spareImages_.pop_back();
    heldBytes_ -= image.sizeInBytes();
    return image;
}

void BatchRun::keepSpareImage(QImage image) {
    if (!image.isNull() && image.isDetached() && static_cast<int>(spareImages_.size()) < jobs_ &&
        heldBytes_ + image.sizeInBytes() <= budget_) {
        heldBytes_ += image.sizeInBytes();
        spareImages_.push_back(std::move(image));
    }
}

// Waits for the workers, drops what they did ahead (temporaries included), makes the names
// of the files written last (their bytes were synced before) and completes the summary.
void BatchRun::dropWork(Lock& lock, RunEnd how) {
    cancelled_ = true;
    ended_ = true;
    lock.unlock();
    pool_->cancelAndWait();
    syncPool_->cancelAndWait();
    for (const QString& folder : std::as_const(writtenFolders_)) SyncFolder(folder);
    lock.lock();
    slots_.clear();
    spareImages_.clear();
    summary_.end = how;
    summary_.peakImageBytes = peakBytes_;
    summary_.notReached = rowCount_ - summary_.done - summary_.skipped - summary_.failed;
}

// The run ends: nothing more is written; work done ahead is dropped with its temporaries.
void BatchRun::end(Lock& lock, RunEnd how) {
    if (how != RunEnd::QueryCancelled) control_.endRun();
    dropWork(lock, how);
    lock.unlock();
    if (how == RunEnd::QueryCancelled) control_.endRun();
    host_.runEnded(summary_);
    lock.lock();
}

// A question the host could not answer (e.g. its answer could not be stored in the settings
// file): not this file's fault, so no row fails; the run ends with the host's error.
BatchRun::Outcome BatchRun::failRun(Lock& lock, const QString& message) {
    lock.unlock();
    host_.fileFailed(-1, message);
    lock.lock();
    end(lock, RunEnd::Failed);
    return Outcome::End;
}

// A host call threw out of the run: stop the workers and still give the run its end, once.
void BatchRun::abandon() {
    control_.endRun();
    Lock lock(mutex_);
    cancelled_ = true;
    if (ended_) return;
    dropWork(lock, RunEnd::Failed);
    lock.unlock();
    try {
        host_.runEnded(summary_);
    } catch (...) {
        // The caller gets the first exception; this one adds nothing.
    }
}

}  // namespace

int DefaultJobCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

RunSummary RunBatch(const RunPlan& plan, RunControl& control, RunHost& host) {
    if (plan.sources.isEmpty()) {
        control.beginRun();
        control.endRun();
        RunSummary summary;
        host.runEnded(summary);
        return summary;
    }
    BatchRun run(plan, control, host);
    return run.run();
}

}  // namespace tolvane::batch

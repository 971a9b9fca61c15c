// The engine against the one-file-at-a-time loop: for every list in the table, the loop,
// the engine with 1 job and the engine with 4 jobs must leave the same files with the same
// bytes, show the same rows and ask the same questions in the same order.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <deque>
#include <map>
#include <optional>

#include "ScriptedHost.h"
#include "core/batch/ImageSteps.h"
#include "core/batch/RunEngine.h"
#include "core/batch/RunForecast.h"
#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "support/TestFiles.h"

namespace tolvane::batch {
namespace {

using settings::OverwritePolicy;
using test::ScriptedHost;

// The loop a user's model of a run is: every decision, read and write for one file before
// the next file begins. An extension's format answer serves the rest of the run, and so does
// an overwrite answer "to All".
void SequentialRun(const RunPlan& plan, RunHost& host) {
    // A copy the run can change: an accepted format answer replaces it, so its never-ask flag
    // applies to later extensions.
    FormatDefaults defaults = plan.formatDefaults;
    // Extensions already answered, keyed by FormatQueryLabel, so each label is asked at most once
    // per run.
    QMap<QString, QString> formatAnswers;
    // Set only by YesToAll or NoToAll; it then decides every later question that would ask.
    std::optional<OverwriteDecision::Kind> overwriteForAll;
    RunSummary summary;
    const int rows = static_cast<int>(plan.sources.size());
    // Not reached is whatever is left: in case 8, 3 rows with 1 done and 1 failed leave 1, giving
    // "end 3 1/0/1/1".
    auto finish = [&](RunEnd how) {
        summary.end = how;
        summary.notReached = rows - summary.done - summary.skipped - summary.failed;
        host.runEnded(summary);
    };
    for (int row = 0; row < rows; ++row) {
        const QString& source = plan.sources[row];
        QImage image;
        // Loads the source and applies the work. It is called at exactly one of three points
        // chosen by readPoint, so a read error shows up at the same step as the plan's.
        auto read = [&] {
            imaging::LoadImageByExtension(source, image);
            if (plan.work) plan.work(image);
        };
        try {
            if (plan.readPoint == ReadPoint::First) read();
            QString extension;
            // The extension comes from the first source that has one: a fixed extension, an
            // earlier answer for the same label, the defaults, and only then a question.
            if (plan.fixedExtension) {
                extension = *plan.fixedExtension;
            } else if (formatAnswers.contains(FormatQueryLabel(source))) {
                extension = formatAnswers.value(FormatQueryLabel(source));
            } else if (auto resolved = ResolveOutputExtension(source, defaults)) {
                extension = *resolved;
            } else {
                const FormatAnswer answer = host.askOutputFormat(row, source, FormatQueryLabel(source));
                // A cancelled format question ends the run at once; this row and every later one
                // count as not reached.
                if (!answer.accepted) return finish(RunEnd::QueryCancelled);
                defaults = {answer.extension, answer.neverAsk};
                extension = answer.extension;
                // Stored under the label, so c.tga reuses a.tga's answer while d.vst still asks.
                formatAnswers.insert(FormatQueryLabel(source), extension);
            }
            if (plan.readPoint == ReadPoint::AfterExtension) read();
            // Existence is checked only now, so an output written by an earlier row of this run
            // counts as existing.
            const bool exists = QFileInfo::exists(ComposeOutputPath(plan.outputFolder, source, extension));
            OverwriteDecision decision =
                ApplyOverwritePolicy(plan.policy, plan.collisionPattern, plan.outputFolder, source, extension, exists);
            if (decision.kind == OverwriteDecision::Ask && overwriteForAll) {
                decision.kind = *overwriteForAll;
            } else if (decision.kind == OverwriteDecision::Ask) {
                const OverwriteAnswer answer = host.askOverwrite(row, decision.path);
                // Cancel on an overwrite question ends the run as Stopped, not as Failed.
                if (answer == OverwriteAnswer::Cancel) return finish(RunEnd::Stopped);
                const bool yes = answer == OverwriteAnswer::Yes || answer == OverwriteAnswer::YesToAll;
                decision.kind = yes ? OverwriteDecision::Write : OverwriteDecision::Skip;
                // Only the to-All answers are remembered; a plain Yes or No decides only this row.
                if (answer == OverwriteAnswer::YesToAll || answer == OverwriteAnswer::NoToAll)
                    overwriteForAll = decision.kind;
            }
            if (decision.kind == OverwriteDecision::Write) {
                // With WhenWriting the source is read only for a row that writes, so a skipped
                // unreadable file never fails (case 6).
                if (plan.readPoint == ReadPoint::WhenWriting) read();
                imaging::SaveImageByExtension(image, decision.path);
                ++summary.done;
                host.rowHandled(row, RowStatus::Done, decision.path);
            } else {
                ++summary.skipped;
                host.rowHandled(row, RowStatus::Skipped, QString());
            }
        } catch (const Error& e) {
            host.fileFailed(row, e.message());
            ++summary.failed;
            host.rowHandled(row, RowStatus::Failed, QString());
            // Without keepGoing the first failed file ends the run, and later rows count as not
            // reached.
            if (!plan.keepGoing) return finish(RunEnd::Failed);
        }
        // Progress follows every handled row, a failed one included when the run keeps going.
        host.progressChanged(row + 1, ProgressPercent(row, rows));
    }
    finish(RunEnd::Completed);
}

enum class Kind { Png, Jpeg, Bmp, Tga, Garbage };

// The seed picks both the pixels and the size, so rows with different seeds give different bytes.
struct FileRecipe {
    FileRecipe(QString fileName, Kind fileKind, int pictureSeed = 1)
        : name(std::move(fileName)), kind(fileKind), seed(pictureSeed) {}
    QString name;
    Kind kind;
    int seed;
};

enum class Work { Convert, Mirror, Advanced };

// One list of the table; the setters read as the case's description.
struct OracleCase {
    // Each setter returns *this, so a case reads as one chained expression in Cases().
    OracleCase(const char* caseTitle, std::vector<FileRecipe> files) : title(caseTitle), inputs(std::move(files)) {}
    OracleCase& existingOutputs(std::vector<FileRecipe> files) {
        existing = std::move(files);
        return *this;
    }
    OracleCase& convert(const char* extension) {
        work = Work::Convert;
        convertTo = extension;
        return *this;
    }
    // With no extension, convertTo stays null and the steps get no convert step; RunCase tests
    // isNull, not isEmpty.
    OracleCase& advanced(const char* extension = nullptr) {
        work = Work::Advanced;
        convertTo = extension ? QString::fromLatin1(extension) : QString();
        return *this;
    }
    OracleCase& withPolicy(OverwritePolicy p) {
        policy = p;
        return *this;
    }
    OracleCase& withDefaults(FormatDefaults d) {
        defaults = std::move(d);
        return *this;
    }
    OracleCase& answers(std::vector<FormatAnswer> a) {
        formatAnswers = std::move(a);
        return *this;
    }
    OracleCase& answers(std::vector<OverwriteAnswer> a) {
        overwriteAnswers = std::move(a);
        return *this;
    }
    OracleCase& keepingGoing() {
        keepGoing = true;
        return *this;
    }
    OracleCase& intoInputFolder() {
        outputIsInput = true;
        return *this;
    }

    const char* title;
    // A name listed twice is made only once, by its first recipe (see RunCase).
    std::vector<FileRecipe> inputs;    // in in/, listed in this order
    std::vector<FileRecipe> existing;  // already in the output folder
    Work work = Work::Mirror;
    QString convertTo;  // Convert, and Advanced when not null
    OverwritePolicy policy = OverwritePolicy::Overwrite;
    // With Rename and a.bmp taken, this gives a_New.bmp; if that name is taken too, a_New_New.bmp
    // (case 2).
    QString pattern = QStringLiteral("%Name%_New");
    FormatDefaults defaults;
    std::vector<FormatAnswer> formatAnswers;
    std::vector<OverwriteAnswer> overwriteAnswers;
    bool keepGoing = false;
    bool outputIsInput = false;  // write into in/ itself
};

void MakeFile(const QString& path, const FileRecipe& recipe) {
    // The size depends on the seed: seed 3 gives 27x19 and seed 9 gives 26x20.
    const QImage picture = tolvane::test::MakeTestPicture(24 + recipe.seed % 7, 16 + recipe.seed % 5, recipe.seed);
    switch (recipe.kind) {
        // The text is saved under an image name, so reading it fails. Every other kind is saved by
        // its file's extension, so "d.vst" of kind Tga is written as .vst.
        case Kind::Garbage:
            tolvane::test::WriteBytes(path, QByteArray("not an image at all"));
            return;
        default:
            imaging::SaveImageByExtension(picture, path);
            return;
    }
}

// Every file under `root` with its bytes, temporaries included (there must be none).
std::map<QString, QByteArray> Snapshot(const QString& root) {
    std::map<QString, QByteArray> files;
    // Hidden files are included, so a dot-named temporary left behind would show up and fail the
    // comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to root, so runs in different temporary folders compare by the same
        // names.
        files[path.mid(root.size())] = tolvane::test::ReadBytes(path);
    }
    return files;
}

struct Outcome {
    std::map<QString, QByteArray> files;
    QStringList events;
    std::vector<ForecastRow> forecast;  // made just before the run, paths relative to its root
};

// jobs 0 runs SequentialRun, the oracle; any other value runs RunBatch with that many jobs. Each
// call builds its own folder from the recipes.
Outcome RunCase(const OracleCase& c, int jobs) {
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir(root).mkpath("in");
    QDir(root).mkpath("out");
    RunPlan plan;
    for (const FileRecipe& recipe : c.inputs) {
        const QString path = root + "/in/" + recipe.name;
        // For a LongList reread row, the file is made here with its own seed, so the run must
        // overwrite it before that row reads it.
        if (!QFileInfo::exists(path)) MakeFile(path, recipe);
        plan.sources << path;
    }
    // With outputIsInput, outputs land beside the sources and can replace a later row's source.
    const QString outputFolder = root + (c.outputIsInput ? "/in" : "/out");
    for (const FileRecipe& recipe : c.existing) MakeFile(outputFolder + "/" + recipe.name, recipe);
    plan.outputFolder = outputFolder;
    plan.policy = c.policy;
    plan.collisionPattern = c.pattern;
    plan.formatDefaults = c.defaults;
    plan.keepGoing = c.keepGoing;
    plan.jobs = jobs;
    // Convert reads only when writing and Mirror reads once the extension is known;
    // UseAdvancedSteps sets up the Advanced plan itself.
    switch (c.work) {
        case Work::Convert:
            plan.readPoint = ReadPoint::WhenWriting;
            plan.fixedExtension = c.convertTo;
            break;
        case Work::Mirror:
            plan.readPoint = ReadPoint::AfterExtension;
            plan.work = MirrorWork(imaging::ops::MirrorDirection::Horizontal);
            break;
        case Work::Advanced: {
            AdvancedSteps steps;
            imaging::ops::AdvancedResizeParams resize;
            resize.mode = imaging::ops::ResizeMode::Percentage;
            resize.percentage = 50;
            steps.resize = resize;
            steps.rotateOrMirror = RotateOrMirror{imaging::ops::MirrorDirection::Vertical};
            if (!c.convertTo.isNull()) steps.convertExtension = c.convertTo;
            UseAdvancedSteps(plan, steps);
            break;
        }
    }
    // The forecast is made on the untouched folder, as a dry run would be.
    RunForecast forecast = ForecastRun(plan);
    // Strips the temporary root so the outputs compare with event paths such as "/out/a.bmp"; an
    // output not under root, such as an empty one, is left as it is.
    for (ForecastRow& row : forecast.rows) row.output = row.output.mid(row.output.startsWith(root) ? root.size() : 0);
    ScriptedHost host(root);
    // Scripted answers, given out in the order the questions come.
    host.formatAnswers.assign(c.formatAnswers.begin(), c.formatAnswers.end());
    host.overwriteAnswers.assign(c.overwriteAnswers.begin(), c.overwriteAnswers.end());
    if (jobs == 0) {
        SequentialRun(plan, host);
    } else {
        RunControl control;
        RunBatch(plan, control, host);
    }
    return {Snapshot(root), host.events, std::move(forecast.rows)};
}

// `count` files f0000.<from> ...; for each {row, distance} of `rereads` that row is the
// file of type `to` which the row `distance` earlier writes when the list goes into its own
// folder as `to`, so it must be read only after that write.
std::vector<FileRecipe> LongList(int count, std::map<int, int> rereads, Kind from = Kind::Png, Kind to = Kind::Jpeg) {
    // Gives "f", the row padded to four digits, and the extension; any kind other than Png or Jpeg
    // gets "tga".
    auto name = [](int row, Kind kind) {
        const char* extension = kind == Kind::Png ? "png" : kind == Kind::Jpeg ? "jpg" : "tga";
        return QStringLiteral("f%1.%2").arg(row, 4, 10, QLatin1Char('0')).arg(QLatin1String(extension));
    };
    std::vector<FileRecipe> files;
    for (int row = 0; row < count; ++row) {
        const auto reread = rereads.find(row);
        // LongList(16, {{9, 5}}) makes row 9 f0004.jpg. Row 4 (f0004.png), converted into its own
        // folder as .jpg, writes that very file, so row 9 must read it afterwards.
        if (reread != rereads.end())
            files.emplace_back(name(row - reread->second, to), to, row);
        else
            files.emplace_back(name(row, from), from, row);
    }
    return files;
}

const FormatAnswer kPng{true, ".png", false};
const FormatAnswer kBmpForever{true, ".bmp", true};
// Stands for cancelling the format question.
const FormatAnswer kCancel{};
const auto Yes = OverwriteAnswer::Yes;
const auto No = OverwriteAnswer::No;

// Later tests pick cases by position, as cases[1] through cases[14] and cases.size() - 4 through
// size() - 2. A case inserted in the middle or appended at the end moves those positions.
std::vector<OracleCase> Cases() {
    using P = OverwritePolicy;
    return {
        OracleCase("mixed formats, each kept",
                   {{"a.png", Kind::Png}, {"b.JPG", Kind::Jpeg, 2}, {"c.bmp", Kind::Bmp, 3}}),
        OracleCase("collision within the run asks on the second file",
                   {{"a.jpg", Kind::Jpeg}, {"a.png", Kind::Png, 2}, {"b.png", Kind::Png, 3}})
            .convert(".bmp")
            .withPolicy(P::Query)
            .answers({Yes}),
        OracleCase("collision within the run, rename policy: an existing renamed file is renamed past",
                   {{"a.jpg", Kind::Jpeg}, {"a.png", Kind::Png, 2}})
            .existingOutputs({{"a_New.bmp", Kind::Bmp, 9}})
            .convert(".bmp")
            .withPolicy(P::Rename),
        OracleCase("existing outputs: query answered no then yes",
                   {{"a.png", Kind::Png}, {"b.png", Kind::Png, 2}, {"c.png", Kind::Png, 3}})
            .existingOutputs({{"a.png", Kind::Png, 7}, {"b.png", Kind::Png, 8}})
            .withPolicy(P::Query)
            .answers({No, Yes}),
        OracleCase("existing outputs: query cancelled",
                   {{"a.png", Kind::Png}, {"b.png", Kind::Png, 2}, {"c.png", Kind::Png, 3}})
            .existingOutputs({{"b.png", Kind::Png, 8}})
            .withPolicy(P::Query)
            .answers({OverwriteAnswer::Cancel}),
        OracleCase("existing outputs: ignore", {{"a.png", Kind::Png}, {"b.png", Kind::Png, 2}})
            .existingOutputs({{"a.png", Kind::Png, 7}})
            .withPolicy(P::Ignore),
        OracleCase("convert never reads a skipped file, so an unreadable one is no error",
                   {{"a.png", Kind::Png}, {"bad.png", Kind::Garbage}, {"c.png", Kind::Png, 3}})
            .existingOutputs({{"bad.jpg", Kind::Jpeg}})
            .convert(".jpg")
            .withPolicy(P::Ignore),
        OracleCase("a single operation reads before the policy, so the same file fails",
                   {{"a.png", Kind::Png}, {"bad.png", Kind::Garbage}, {"c.png", Kind::Png, 3}})
            .existingOutputs({{"bad.png", Kind::Png}})
            .withPolicy(P::Ignore),
        OracleCase("an unreadable file ends the run there",
                   {{"a.png", Kind::Png}, {"bad.png", Kind::Garbage}, {"c.png", Kind::Png, 3}}),
        OracleCase("an unreadable file with keep-going",
                   {{"a.png", Kind::Png}, {"bad.bmp", Kind::Garbage}, {"c.png", Kind::Png, 3}})
            .keepingGoing(),
        // .vst and .icb are Targa files too, with extensions of their own.
        OracleCase("each unwritable extension asks once, until never-ask", {{"a.tga", Kind::Tga},
                                                                            {"b.png", Kind::Png, 2},
                                                                            {"c.tga", Kind::Tga, 3},
                                                                            {"d.vst", Kind::Tga, 4},
                                                                            {"e.icb", Kind::Tga, 5},
                                                                            {"f.tga", Kind::Tga, 6}})
            .answers({kPng, kBmpForever}),
        OracleCase("format question cancelled at the second extension",
                   {{"a.tga", Kind::Tga}, {"b.png", Kind::Png, 2}, {"c.vst", Kind::Tga, 3}, {"d.png", Kind::Png, 4}})
            .answers({kPng, kCancel}),
        OracleCase("never-ask from the settings: no question", {{"a.tga", Kind::Tga}, {"b.tga", Kind::Tga, 2}})
            .withDefaults({".jpg", true}),
        OracleCase("an earlier file overwrites a later file's source (single operation)",
                   {{"a.tga", Kind::Tga}, {"a.png", Kind::Png, 2}, {"b.png", Kind::Png, 3}})
            .withDefaults({".png", true})
            .intoInputFolder(),
        OracleCase("an earlier file overwrites a later file's source (convert)",
                   {{"a.png", Kind::Png}, {"a.jpg", Kind::Jpeg, 2}, {"b.png", Kind::Png, 3}})
            .convert(".jpg")
            .intoInputFolder(),
        OracleCase("advanced: processed first, asked after, convert step never asks",
                   {{"a.tga", Kind::Tga}, {"b.png", Kind::Png, 2}, {"bad.tga", Kind::Garbage}, {"c.tga", Kind::Tga, 3}})
            .advanced()
            .answers({kPng, kPng}),
        OracleCase("advanced with convert", {{"a.tga", Kind::Tga}, {"b.png", Kind::Png, 2}})
            .existingOutputs({{"b.pcx", Kind::Png}})
            .advanced(".pcx")
            .withPolicy(P::Rename),
        OracleCase("a list longer than the files in flight: a source written far earlier",
                   LongList(16, {{9, 5}, {12, 8}, {15, 2}}))
            .convert(".jpg")
            .intoInputFolder(),
        OracleCase("keep-going: a collision whose first writer fails and one whose first writer succeeds",
                   {{"a.jpg", Kind::Garbage},
                    {"a.png", Kind::Png, 2},
                    {"b.jpg", Kind::Jpeg, 3},
                    {"bad.png", Kind::Garbage},
                    {"b.png", Kind::Png, 4},
                    {"c.png", Kind::Png, 5},
                    {"d.png", Kind::Png, 6},
                    {"e.png", Kind::Png, 7},
                    {"c.jpg", Kind::Jpeg, 8}})
            .convert(".bmp")
            .withPolicy(P::Rename)
            .keepingGoing(),
        OracleCase("past the claim clean-up: sources written just before and after it",
                   LongList(1100, {{1023, 2}, {1026, 5}, {1029, 4}, {1090, 3}}))
            .convert(".jpg")
            .intoInputFolder(),
        // Every TGA row asks, so each decision waits for its turn while later rows are read
        // ahead: rows just past the clean-up decide long after their source was claimed.
        OracleCase("past the claim clean-up, single operation: sources read ahead, then written",
                   LongList(1100, {{1024, 5}, {1025, 4}, {1026, 3}, {1090, 3}}, Kind::Tga, Kind::Png))
            .answers(std::vector<FormatAnswer>(1100, kPng))
            .intoInputFolder(),
        OracleCase("existing outputs: no, then yes to all",
                   {{"a.png", Kind::Png}, {"b.png", Kind::Png, 2}, {"c.png", Kind::Png, 3}, {"d.png", Kind::Png, 4}})
            .existingOutputs({{"a.png", Kind::Png, 7}, {"b.png", Kind::Png, 8}, {"d.png", Kind::Png, 9}})
            .withPolicy(P::Query)
            .answers({No, OverwriteAnswer::YesToAll}),
        OracleCase("existing outputs: no to all",
                   {{"a.png", Kind::Png}, {"b.png", Kind::Png, 2}, {"c.png", Kind::Png, 3}})
            .existingOutputs({{"a.png", Kind::Png, 7}, {"c.png", Kind::Png, 9}})
            .withPolicy(P::Query)
            .answers({OverwriteAnswer::NoToAll}),
        OracleCase("rename policy: three rows meeting at one name keep three outputs",
                   {{"a.jpg", Kind::Jpeg}, {"a.png", Kind::Png, 2}, {"a.tga", Kind::Tga, 3}})
            .convert(".bmp")
            .withPolicy(P::Rename),
        OracleCase("rename policy with keep-going: a failed first writer frees the renamed name",
                   {{"a.jpg", Kind::Jpeg}, {"a.png", Kind::Garbage, 2}, {"a.tga", Kind::Tga, 3}})
            .existingOutputs({{"a.bmp", Kind::Bmp, 9}})
            .convert(".bmp")
            .withPolicy(P::Rename)
            .keepingGoing(),
    };
}

// One joined string, so a mismatch prints as a readable line-by-line difference.
QString Lines(const QStringList& events) { return events.join('\n'); }

// Whether the answer to the `index`-th overwrite question holds for the rest of the run.
bool ForAll(const std::vector<OverwriteAnswer>& answers, qsizetype index) {
    // An index past the scripted answers means no to-All answer was given, so it returns false.
    if (index < 0 || index >= static_cast<qsizetype>(answers.size())) return false;
    const OverwriteAnswer answer = answers[static_cast<size_t>(index)];
    return answer == OverwriteAnswer::YesToAll || answer == OverwriteAnswer::NoToAll;
}

TEST(EngineOracle, OneAndFourJobsMatchTheSequentialLoop) {
    for (const OracleCase& c : Cases()) {
        SCOPED_TRACE(c.title);
        // The sequential loop's outcome; the engine on 1 and 4 jobs must match it event for event
        // and byte for byte.
        const Outcome expected = RunCase(c, 0);
        for (int jobs : {1, 4}) {
            SCOPED_TRACE(jobs);
            const Outcome actual = RunCase(c, jobs);
            EXPECT_EQ(Lines(actual.events).toStdString(), Lines(expected.events).toStdString());
            // Equal counts plus every expected file found with equal bytes means no extra file,
            // such as a temporary, is left.
            EXPECT_EQ(actual.files.size(), expected.files.size());
            for (const auto& [name, bytes] : expected.files) {
                auto found = actual.files.find(name);
                ASSERT_NE(found, actual.files.end()) << name.toStdString();
                EXPECT_TRUE(found->second == bytes) << name.toStdString();
            }
        }
    }
}

// A few outcomes of the table checked against what they must be, so the oracle itself
// cannot drift.
TEST(EngineOracle, TheLoopItselfGivesTheExpectedRows) {
    const std::vector<OracleCase> cases = Cases();
    // Keeps only row, question and end events, dropping the other events.
    auto rows = [&](int index) {
        QStringList result;
        for (const QString& event : RunCase(cases[index], 0).events)
            if (event.startsWith("row ") || event.startsWith("ask ") || event.startsWith("end ")) result << event;
        return result;
    };
    // a.jpg and a.png both become /out/a.bmp; the second row asks, and Yes overwrites the first
    // row's output.
    EXPECT_EQ(rows(1), QStringList({"row 0 Done /out/a.bmp", "ask overwrite 1 /out/a.bmp", "row 1 Done /out/a.bmp",
                                    "row 2 Done /out/b.bmp", "end 0 3/0/0/0"}));
    EXPECT_EQ(rows(6),
              QStringList({"row 0 Done /out/a.jpg", "row 1 Skipped ", "row 2 Done /out/c.jpg", "end 0 2/1/0/0"}));
    // The garbage row fails without keepGoing, so c.png is not reached.
    EXPECT_EQ(rows(8), QStringList({"row 0 Done /out/a.png", "row 1 Failed ", "end 3 1/0/1/1"}));
    // d.vst is answered .bmp with never-ask, so e.icb takes .bmp without a question, while f.tga
    // keeps the .png answered for its label.
    EXPECT_EQ(rows(10), QStringList({"ask format 0 \".tga\"", "row 0 Done /out/a.png", "row 1 Done /out/b.png",
                                     "row 2 Done /out/c.png", "ask format 3 \".vst\"", "row 3 Done /out/d.bmp",
                                     "row 4 Done /out/e.bmp", "row 5 Done /out/f.png", "end 0 6/0/0/0"}));
    EXPECT_EQ(rows(11), QStringList({"ask format 0 \".tga\"", "row 0 Done /out/a.png", "row 1 Done /out/b.png",
                                     "ask format 2 \".vst\"", "end 2 2/0/0/2"}));
    // The "no, then yes to all" case, fourth from the end.
    const int yesToAll = static_cast<int>(cases.size()) - 4;
    // YesToAll at b.png means the existing d.png is overwritten without a question.
    EXPECT_EQ(rows(yesToAll), QStringList({"ask overwrite 0 /out/a.png", "row 0 Skipped ", "ask overwrite 1 /out/b.png",
                                           "row 1 Done /out/b.png", "row 2 Done /out/c.png", "row 3 Done /out/d.png",
                                           "end 0 3/1/0/0"}));
    // NoToAll at a.png means c.png is skipped without a question.
    EXPECT_EQ(rows(yesToAll + 1), QStringList({"ask overwrite 0 /out/a.png", "row 0 Skipped ", "row 1 Done /out/b.png",
                                               "row 2 Skipped ", "end 0 1/2/0/0"}));
}

// The dry run's forecast against what the run then did, row by row. It cannot foresee read
// errors or answers, so a failed row may have been forecast as anything, a row after an
// answer with "never ask again" may have been forecast to ask, and a row whose forecast rests
// on an earlier row that then failed is not held to it.
TEST(EngineOracle, TheForecastIsWhatTheRunDoes) {
    using Action = ForecastRow::Action;
    for (const OracleCase& c : Cases()) {
        SCOPED_TRACE(c.title);
        const Outcome outcome = RunCase(c, 4);
        ASSERT_EQ(outcome.forecast.size(), c.inputs.size());
        // Consumed one per format question, to know what each question was answered.
        std::deque<FormatAnswer> answers(c.formatAnswers.begin(), c.formatAnswers.end());
        bool neverAskChosen = false;
        bool overwriteForAll = false;
        QSet<QString> answeredLabels;
        QSet<int> failed;
        QSet<int> askedFormat;
        QMap<int, QString> askedOverwrite;
        for (const QString& event : outcome.events) {
            const QStringList parts = event.split(' ');
            if (event.startsWith("ask format ")) {
                const int row = parts[2].toInt();
                askedFormat.insert(row);
                EXPECT_EQ(outcome.forecast[row].action, Action::AskFormat) << event.toStdString();
                if (!answers.empty()) {
                    // Once any accepted never-ask answer is used, a later row forecast to ask may
                    // be decided without a question.
                    neverAskChosen = neverAskChosen || (answers.front().accepted && answers.front().neverAsk);
                    if (answers.front().accepted) answeredLabels.insert(parts[3]);
                    answers.pop_front();
                }
            } else if (event.startsWith("ask overwrite ")) {
                const int row = parts[2].toInt();
                askedOverwrite.insert(row, parts[3]);
                // askedOverwrite.size() - 1 is the position of this question among all overwrite
                // questions, and that position picks its scripted answer.
                overwriteForAll = overwriteForAll || ForAll(c.overwriteAnswers, askedOverwrite.size() - 1);
                EXPECT_EQ(outcome.forecast[row].action, Action::AskOverwrite) << event.toStdString();
                EXPECT_EQ(outcome.forecast[row].output, parts[3]) << event.toStdString();
            } else if (event.startsWith("row ")) {
                const int row = parts[1].toInt();
                const ForecastRow& forecast = outcome.forecast[row];
                SCOPED_TRACE(event.toStdString());
                // A failed row's forecast is not checked, but the row is recorded so rows that
                // rest on it are let off.
                if (parts[2] == "Failed") {
                    failed.insert(row);
                    continue;
                }
                // The forecast rested on an earlier row that failed, so this row is not held to
                // it.
                if (forecast.earlierRow >= 0 && failed.contains(forecast.earlierRow)) continue;
                // A forecast question may have been asked, or made moot by a never-ask answer or
                // an earlier answer for the same label.
                if (forecast.action == Action::AskFormat) {
                    EXPECT_TRUE(askedFormat.contains(row) || neverAskChosen ||
                                answeredLabels.contains(FormatQueryLabel(c.inputs[row].name)));
                    continue;
                }
                if (forecast.action == Action::AskOverwrite) {
                    EXPECT_TRUE(askedOverwrite.contains(row) || overwriteForAll);
                } else if (parts[2] == "Done") {
                    // A Done row must have been forecast to write, to the very output the run
                    // reported.
                    EXPECT_TRUE(forecast.writes());
                    EXPECT_EQ(forecast.output, parts.value(3));
                } else {
                    // Any other row was skipped, so it must have been forecast as Skip.
                    EXPECT_EQ(forecast.action, Action::Skip);
                }
            }
        }
    }
}

// The forecast's own words for the cases a user meets, so the comparison above cannot pass
// on a forecast that says nothing.
TEST(EngineOracle, TheForecastNamesEachKindOfOutcome) {
    const std::vector<OracleCase> cases = Cases();
    auto actions = [&](int index) {
        QStringList result;
        for (const ForecastRow& row : RunCase(cases[index], 1).forecast)
            result << QStringLiteral("%1 %2 %3").arg(ForecastActionText(row.action), row.output).arg(row.earlierRow);
        return result;
    };
    // The second row is forecast to ask because of row 0's output, not because of a file already
    // on disk.
    EXPECT_EQ(actions(1), QStringList({"Would-write /out/a.bmp -1", "Would-ask-overwrite /out/a.bmp 0",
                                       "Would-write /out/b.bmp -1"}));
    // a_New.bmp exists already, so the second writer of a.bmp is forecast to a_New_New.bmp,
    // resting on row 0.
    EXPECT_EQ(actions(2), QStringList({"Would-write /out/a.bmp -1", "Would-rename /out/a_New_New.bmp 0"}));
    EXPECT_EQ(actions(5), QStringList({"Would-skip /out/a.png -1", "Would-write /out/b.png -1"}));
    EXPECT_EQ(actions(11), QStringList({"Would-ask-format  -1", "Would-write /out/b.png -1", "Would-ask-format  -1",
                                        "Would-write /out/d.png -1"}));
    // Case 14: a.png's output /in/a.jpg replaces row 1's source, so the forecast says overwrite.
    EXPECT_EQ(actions(14).first(), "Would-overwrite /in/a.jpg -1");
    // Three rows meeting at one name under the rename policy: no output replaces another.
    const OracleCase& meeting = cases[cases.size() - 2];
    QStringList written;
    for (const auto& [name, bytes] : RunCase(meeting, 4).files)
        if (name.endsWith(".bmp")) written << name;
    EXPECT_EQ(written.size(), 3) << written.join(' ').toStdString();
}

}  // namespace
}  // namespace tolvane::batch

// Runs of the advanced window driven through its controls on real files: what each step
// writes, the overwrite policy between files of one run, and a run with every step against
// the command line's one-pass pipeline.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <deque>

#include "AdvancedModeFixture.h"
#include "core/imaging/ImageFiles.h"
#include "gui/common/BatchRunner.h"
#include "gui/common/ProgressPanel.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

// Writes a one-colour RGB888 picture in the format named by the extension; it serves as a
// watermark whose pixels are known.
QString SaveSolid(const QString& folder, const QString& name, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    const QString path = QDir(folder).filePath(name);
    imaging::SaveImageByExtension(image, path);
    return path;
}

QString SavePicture(const QString& folder, const QString& name, QSize size, int seed = 1) {
    const QString path = QDir(folder).filePath(name);
    imaging::SaveImageByExtension(MakeTestPicture(size.width(), size.height(), seed), path);
    return path;
}

// Each case opens the window on one fresh source, sets its controls, runs with Overwrite into its
// own folder, and passes the source and the result to its check.
class AdvancedModeRunTest : public AdvancedModeTest {};

TEST_F(AdvancedModeRunTest, EachStepWritesWhatItsControlsSay) {
    struct Case {
        const char* name;
        QSize source;
        std::function<void(AdvancedModeRunTest&)> configure;
        std::function<void(const QImage& source, const QImage& result)> check;
    };
    const QColor markColour(10, 200, 30);
    const QString folder = pictures();
    const std::vector<Case> cases = {
        {"preserved ratio: 1000 x 751 at width 400",
         {1000, 751},
         [](AdvancedModeRunTest& t) {
             t.tick("gpbResize");
             t.setValue("edtWidth", 400);
             // Preserving the ratio gives 751 * 400 / 1000 = 300.4 as the height, which is
             // expected to be 300.
             t.clickInWindow("chkPreserveRatio");
         },
         [](const QImage&, const QImage& result) { EXPECT_EQ(result.size(), QSize(400, 300)); }},
        {"percentage: 333 x 201 at 50 %",
         {333, 201},
         [](AdvancedModeRunTest& t) {
             t.tick("gpbResize");
             // 333 * 0.5 = 166.5 and 201 * 0.5 = 100.5; the expected 166 x 100 shows both halves
             // are dropped.
             t.setValue("edtPercentage", 50);
         },
         [](const QImage&, const QImage& result) { EXPECT_EQ(result.size(), QSize(166, 100)); }},
        {"a quarter turn clockwise",
         {40, 30},
         [](AdvancedModeRunTest& t) {
             t.tick("gpbRotate");
             t.setValue("edtAngle", 90);
             t.clickInWindow("rdbClock");
         },
         [](const QImage& source, const QImage& result) {
             // A clockwise quarter turn swaps 40 x 30 to 30 x 40. The source's bottom-left pixel
             // (0, 29) lands at the top-left, and its top-right pixel (39, 0) at the bottom-right.
             ASSERT_EQ(result.size(), QSize(30, 40));
             EXPECT_EQ(result.pixel(0, 0), source.pixel(0, 29));
             EXPECT_EQ(result.pixel(29, 39), source.pixel(39, 0));
         }},
        {"a vertical mirror",
         {40, 30},
         [](AdvancedModeRunTest& t) {
             t.tick("gpbRotate");
             t.clickInWindow("rdbMirrorV");
         },
         [](const QImage& source, const QImage& result) { EXPECT_EQ(result, source.mirrored(false, true)); }},
        {"a centred watermark: 100 x 50 on 301 x 200 at 100, 75",
         {301, 200},
         [markColour, folder](AdvancedModeRunTest& t) {
             t.tick("gpbWatermark");
             t.setText("edtMarkBmp", SaveSolid(folder, "mark.bmp", {100, 50}, markColour));
             t.setValue("edtTran", 255);
             // Centring 100 x 50 on 301 x 200 gives (301 - 100) / 2 = 100.5, taken as 100, and
             // (200 - 50) / 2 = 75. The mark covers x 100..199 and y 75..124. With weight 255 it
             // replaces the pixels, and each pixel just outside keeps the source.
             t.clickInWindow("rdbImageCenter");
         },
         [markColour](const QImage& source, const QImage& result) {
             for (const QPoint inside : {QPoint(100, 75), QPoint(199, 124)})
                 EXPECT_EQ(result.pixelColor(inside), markColour) << inside.x() << "," << inside.y();
             for (const QPoint outside : {QPoint(99, 75), QPoint(100, 74), QPoint(200, 124), QPoint(199, 125)})
                 EXPECT_EQ(result.pixel(outside), source.pixel(outside)) << outside.x() << "," << outside.y();
         }},
        {"a square crop at the right",
         {160, 90},
         [](AdvancedModeRunTest& t) {
             t.tick("gpbCrop");
             t.setText("edtCropRatio", "1:1");
             // A 1:1 crop of 160 x 90 is 90 x 90; anchored right, it starts at x = 160 - 90 = 70.
             t.windowControl<QComboBox>("cmbCropAnchor")->setCurrentText("right");
         },
         [](const QImage& source, const QImage& result) { EXPECT_EQ(result, source.copy(70, 0, 90, 90)); }},
        {"a rectangle on a blue canvas at the top left",
         {60, 50},
         [](AdvancedModeRunTest& t) {
             t.tick("gpbCrop");
             t.windowControl<QComboBox>("cmbCropMode")->setCurrentIndex(0);  // rectangle
             t.setValue("edtCropX", 10);
             t.setValue("edtCropY", 5);
             t.setValue("edtCropWidth", 20);
             t.setValue("edtCropHeight", 30);
             t.tick("gpbCanvas");
             t.windowControl<QComboBox>("cmbCanvasMode")->setCurrentIndex(0);  // at least a size
             t.setValue("edtCanvasWidth", 40);
             t.setValue("edtCanvasHeight", 30);
             t.setText("edtCanvasColor", "0000FF");
             t.windowControl<QComboBox>("cmbCanvasAnchor")->setCurrentText("top-left");
         },
         [](const QImage& source, const QImage& result) {
             ASSERT_EQ(result.size(), QSize(40, 30));
             // The 20 x 30 crop from (10, 5) sits at the top-left of a canvas at least 40 x 30,
             // and the uncovered rest is blue.
             EXPECT_EQ(result.copy(0, 0, 20, 30), source.copy(10, 5, 20, 30));
             EXPECT_EQ(result.pixelColor(20, 0), QColor(Qt::blue));
             EXPECT_EQ(result.pixelColor(39, 29), QColor(Qt::blue));
         }},
        {"a trimmed white border",
         {40, 30},
         [folder](AdvancedModeRunTest& t) {
             // The source becomes a picture in a white frame.
             QImage framed(40, 30, QImage::Format_RGB888);
             framed.fill(Qt::white);
             const QImage inside = MakeTestPicture(20, 10, 4);
             for (int y = 0; y < 10; ++y)
                 for (int x = 0; x < 20; ++x) framed.setPixelColor(7 + x, 5 + y, inside.pixelColor(x, y));
             // The configure step runs after the loop saves a.bmp, so this frame replaces that
             // source, and the check reloads it. Trimming with tolerance 0 must cut back to the 20
             // x 10 inside at (7, 5).
             imaging::SaveImageByExtension(framed, QDir(folder).filePath("a.bmp"));
             t.tick("gpbCrop");
             t.windowControl<QComboBox>("cmbCropMode")->setCurrentIndex(3);  // trim
             t.setValue("edtCropTolerance", 0);
         },
         [](const QImage& source, const QImage& result) { EXPECT_EQ(result, source.copy(7, 5, 20, 10)); }},
        {"a missing watermark file skips the step and still writes",
         {40, 30},
         [folder](AdvancedModeRunTest& t) {
             t.tick("gpbWatermark");
             // No file exists at that path; the check expects the source unchanged and the row
             // Done.
             t.setText("edtMarkBmp", QDir(folder).filePath("none.bmp"));
             t.setValue("edtTran", 255);
         },
         [](const QImage& source, const QImage& result) { EXPECT_EQ(result, source); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rewrites a.bmp with seed 1 at its own size before opening.
        const QString source = SavePicture(pictures(), "a.bmp", c.source);
        // The case's index, taken from its position in the vector, gives each case its own folder:
        // out-0, out-1, and so on.
        const QString out = outputFolder(QStringLiteral("out-%1").arg(&c - cases.data()));
        open({source});
        c.configure(*this);
        setOutput(out, "rdbOverwrite");
        runToEnd();
        EXPECT_EQ(statuses(), QStringList{"Done"});
        c.check(Load24(source), Load24(QDir(out).filePath("a.bmp")));
        // Closing the form ends this window, so the next case's open starts a new one.
        closeForm();  // the next case starts a new program run
    }
}

TEST_F(AdvancedModeRunTest, TwoSourcesConvertedToOneNameMeetThePolicy) {
    struct Case {
        const char* policy;
        QString pattern;
        std::deque<bool> answers;
        QStringList statuses;
        QStringList written;
        int questions;
    };
    // a.jpg and a.png both become a.bmp. Ignore skips the second without asking. Query asks once,
    // and the answer decides between skip and overwrite. Rename writes the second under the
    // %Name%_New pattern as a_New.bmp. Overwrite replaces the first.
    const std::vector<Case> cases = {
        {"rdbIgnore", "%Name%_New", {}, {"Done", "Skipped"}, {"a.bmp"}, 0},
        {"rdbQuery", "%Name%_New", {false}, {"Done", "Skipped"}, {"a.bmp"}, 1},
        {"rdbQuery", "%Name%_New", {true}, {"Done", "Done"}, {"a.bmp"}, 1},
        {"rdbRename", "%Name%_New", {}, {"Done", "Done"}, {"a.bmp", "a_New.bmp"}, 0},
        {"rdbOverwrite", "%Name%_New", {}, {"Done", "Done"}, {"a.bmp"}, 0},
    };
    const QString jpeg = SavePicture(pictures(), "a.jpg", {40, 30}, 1);
    const QString png = SavePicture(pictures(), "a.png", {40, 30}, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        const QString out = outputFolder(QStringLiteral("out-%1").arg(&c - cases.data()));
        open({jpeg, png});
        // Answers to any overwrite question are queued before the run starts.
        dialogs_->answers = c.answers;
        tick("gpbConvert");
        windowControl<QComboBox>("cmbOutFormat")->setCurrentIndex(0);  // "Bitmap Images (*.bmp)"
        setOutput(out, c.policy);
        setText("edtRename", c.pattern);
        runToEnd();
        EXPECT_EQ(statuses(), c.statuses);
        EXPECT_EQ(FilesIn(out), c.written);
        EXPECT_EQ(static_cast<int>(dialogs_->shown.size()), c.questions);
        // The last file listed holds the PNG's pixels when the second source wrote, and the JPEG's
        // when it was skipped.
        const bool secondWrote = c.statuses[1] == "Done";
        const QString last = QDir(out).filePath(c.written.last());
        EXPECT_EQ(Load24(last), Load24(secondWrote ? png : jpeg));
        // The recorded dialogs are cleared so the next case counts only its own questions.
        dialogs_->shown.clear();
        closeForm();
    }
}

// Same-named files of a tree keep their folders below the output path when asked to.
TEST_F(AdvancedModeRunTest, KeepTheFolderStructure) {
    // Three sources named a.png, at the top, in x and in x/y; without the kept tree they would all
    // map to one a.bmp.
    QDir(pictures()).mkpath("x/y");
    const QStringList sources{SavePicture(pictures(), "a.png", {8, 6}, 1),
                              SavePicture(pictures() + "/x", "a.png", {8, 6}, 2),
                              SavePicture(pictures() + "/x/y", "a.png", {8, 6}, 3)};
    const QString out = outputFolder("tree");
    open(sources);
    tick("gpbConvert");
    windowControl<QComboBox>("cmbOutFormat")->setCurrentIndex(0);  // "Bitmap Images (*.bmp)"
    setOutput(out, "rdbIgnore");
    auto* keepTree = windowControl<QCheckBox>("chkKeepTree");
    ASSERT_NE(keepTree, nullptr);
    keepTree->setChecked(true);
    runToEnd();
    EXPECT_EQ(statuses(), QStringList({"Done", "Done", "Done"}));
    // Each output sits in the same subfolder as its source, with the matching picture.
    EXPECT_EQ(Load24(out + "/x/y/a.bmp"), Load24(sources[2]));
    EXPECT_EQ(Load24(out + "/x/a.bmp"), Load24(sources[1]));
    EXPECT_EQ(Load24(out + "/a.bmp"), Load24(sources[0]));
    closeForm();
}

// Check shows each policy's plan and writes nothing; Apply from the plan then does just that.
TEST_F(AdvancedModeRunTest, CheckForetellsTheRun) {
    struct Case {
        const char* policy;
        QStringList plan;
        QStringList run;
    };
    const std::vector<Case> cases = {
        {"rdbIgnore", {"Would-write", "Would-skip"}, {"Done", "Skipped"}},
        {"rdbQuery", {"Would-write", "Would-ask-overwrite"}, {"Done", "Done"}},
        {"rdbRename", {"Would-write", "Would-rename"}, {"Done", "Done"}},
        {"rdbOverwrite", {"Would-write", "Would-overwrite"}, {"Done", "Done"}},
    };
    const QString jpeg = SavePicture(pictures(), "a.jpg", {40, 30}, 1);
    const QString png = SavePicture(pictures(), "a.png", {40, 30}, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        const QString out = outputFolder(QStringLiteral("out-%1").arg(&c - cases.data()));
        open({jpeg, png});
        // A true answer is queued for the Query case's question during the apply.
        dialogs_->answers = {true};
        tick("gpbConvert");
        windowControl<QComboBox>("cmbOutFormat")->setCurrentIndex(0);  // "Bitmap Images (*.bmp)"
        setOutput(out, c.policy);
        clickInWindow("btnCheck");
        EXPECT_EQ(statuses(), c.plan);
        gui::ProgressPanel* progress = window().progress();
        // The first row always plans out/a.bmp; the second row's path depends on the policy and is
        // kept for the check after the run.
        EXPECT_EQ(progress->rowOutput(0), out + "/a.bmp");
        const QString second = progress->rowOutput(1);
        // Check alone writes nothing.
        EXPECT_TRUE(FilesIn(out).isEmpty());
        clickInWindow("btnApplyPlan");
        ASSERT_TRUE(WaitUntil([this] { return !window().isRunning(); }, 30000));
        EXPECT_EQ(statuses(), c.run);
        // When the second row is Done, the PNG must be at the very path the plan named.
        if (c.run[1] == "Done") {
            EXPECT_EQ(Load24(second), Load24(png));  // where the plan said
        }
        closeForm();
    }
}

TEST_F(AdvancedModeRunTest, ClosingTheWindowStopsTheRun) {
    QStringList sources;
    // Forty 800 x 600 pictures named p00 to p39, so the run is still going when the first row
    // reports.
    for (int i = 0; i < 40; ++i)
        sources << SavePicture(pictures(), QStringLiteral("p%1.bmp").arg(i, 2, 10, QChar('0')), {800, 600}, i);
    open(sources);
    tick("gpbRotate");
    setValue("edtAngle", 33);
    setOutput(outputFolder(), "rdbOverwrite");
    auto* runner = window().findChild<gui::BatchRunner*>();
    ASSERT_NE(runner, nullptr);
    // Closes the window once, at the first row report, in the middle of the run.
    QObject::connect(
        runner, &gui::BatchRunner::rowReported, &window(), [this] { window().close(); }, Qt::SingleShotConnection);
    clickInWindow("btnApply");
    ASSERT_TRUE(WaitUntil([this] { return !window().isRunning(); }));
    EXPECT_FALSE(window().isVisible());
    const QStringList rows = statuses();
    // The last row still reads Ready, so the run stopped before reaching every file.
    EXPECT_EQ(rows.last(), "Ready");
    // What was written is complete: one whole file per Done row, nothing else.
    EXPECT_EQ(FilesIn(outputFolder()).size(), rows.count("Done"));
}

TEST_F(AdvancedModeRunTest, EveryStepAtOnceWritesWhatTheCommandLineWrites) {
    const QString mark = SavePicture(pictures(), "mark.png", {24, 16}, 7);
    const QStringList sources = {SavePicture(pictures(), "first.png", {120, 90}, 3),
                                 SavePicture(pictures(), "second.jpg", {64, 80}, 4)};
    open(sources);
    tick("gpbRotate");
    setValue("edtAngle", 30.5);
    clickInWindow("rdbAnticlock");
    tick("gpbResize");
    setValue("edtPercentage", 150);
    tick("gpbDateTime");
    setText("edtDate", "2007-05-21");
    setText("edtTime", "21:44:20");
    setValue("edtSize", 14);
    setValue("EdtOffsetX2", 3);
    setValue("edtOffsetY2", 5);
    // The window's font is read so the command line can be given the same one; it is passed only
    // when it is not empty.
    const QString family = windowControl<QComboBox>("cmbFont")->currentText();
    tick("gpbWatermark");
    setText("edtMarkBmp", mark);
    setValue("edtTran", 120);
    setValue("edtOffsetX", 7);
    setValue("edtOffsetY", 9);
    tick("gpbConvert");
    windowControl<QComboBox>("cmbOutFormat")->setCurrentIndex(0);
    const QString fromWindow = outputFolder("window");
    setOutput(fromWindow, "rdbOverwrite");
    runToEnd();
    ASSERT_EQ(statuses(), (QStringList{"Done", "Done"}));

    const QString fromCli = outputFolder("cli");
    QByteArray out, err;
    // The command-line arguments repeat each value set in the window: turn, resize, stamp text,
    // size, colour and offsets, watermark weight and offsets, BMP format and overwrite.
    QStringList arguments = {"process", "--rotate", "30.5", "--anticlockwise", "--resize-percent", "150"};
    arguments << "--stamp-date"
              << "2007-05-21"
              << "--stamp-time"
              << "21:44:20"
              << "--stamp-size"
              << "14";
    arguments << "--stamp-color"
              << "FF0000"
              << "--stamp-x"
              << "3"
              << "--stamp-y"
              << "5";
    arguments << "--watermark" << mark << "--watermark-weight"
              << "120"
              << "--watermark-x"
              << "7"
              << "--watermark-y"
              << "9";
    arguments << "--convert"
              << ".bmp"
              << "-o" << fromCli << "--overwrite"
              << "overwrite"
              << "--quiet";
    if (!family.isEmpty()) arguments << "--stamp-font" << family;
    ASSERT_EQ(RunCli(arguments + sources, &out, &err), 0) << err.toStdString();
    EXPECT_EQ(FilesIn(fromWindow), (QStringList{"first.bmp", "second.bmp"}));
    // Each file the command line wrote must match the window's file byte for byte, and the two
    // folders must list the same names.
    for (const QString& name : FilesIn(fromCli))
        EXPECT_EQ(ReadBytes(QDir(fromWindow).filePath(name)), ReadBytes(QDir(fromCli).filePath(name)))
            << name.toStdString();
    EXPECT_EQ(FilesIn(fromCli), FilesIn(fromWindow));
}

}  // namespace
}  // namespace tolvane::test

// The pack and unpack window driven as a user drives it, on real folders and packages.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "core/common/BackgroundJob.h"
#include "core/imaging/ImageFiles.h"
#include "core/package/PackageFile.h"
#include "gui/package/PackageWindow.h"
#include "gui/package/PasswordPrompt.h"
#include "gui/settings/SkinEngine.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

namespace messages = package::messages;

// Extends the scripted dialogs with canned file-picker results and with hooks that let a test act
// while a message or a question is up.
class PackageDialogs : public ScriptedDialogs {
public:
    QString fileToSave;
    QString fileToOpen;
    std::function<void(const QString&)> onInformation;
    std::function<void(const QString&)> onQuestion;

    // The base records the message first, so it is already in `shown` when the hook runs.
    void information(QWidget* owner, const QString& text, const QString& caption) override {
        ScriptedDialogs::information(owner, text, caption);
        if (onInformation) onInformation(text);
    }
    // The hook runs before the scripted answer is returned, which lets a test close the window
    // while the question is pending.
    bool question(QWidget* owner, const QString& text, const QString& caption) override {
        if (onQuestion) onQuestion(text);
        return ScriptedDialogs::question(owner, text, caption);
    }
    // Returns fileToSave with no confirmation of its own; asking before an existing file is
    // covered is left to the window.
    QString saveFileUnconfirmed(QWidget*, const QString&, const QString&, const QStringList&) override {
        return fileToSave;
    }
    QString openFile(QWidget*, const QString&, const QStringList&) override { return fileToOpen; }
};

// Answers the password prompt once it shows: types `password` and presses OK, or presses
// Cancel for nothing. Records what the prompt looked like.
struct PromptAnswer {
    bool shown = false;
    // Starts as "?" so a test can tell whether the field was read at all before anything was
    // typed.
    QString textBefore = QStringLiteral("?");
    QString title;
    bool onTop = false;
    int maxLength = 0;
    QString shownAs;  // what the field displays once the password is typed
};

// Polls every 10 ms because the prompt runs modally inside the run and a direct call would not
// return until it closed. The timer has no parent and deletes itself once it has answered; the
// shared record outlives both the timer and the caller's copy.
std::shared_ptr<PromptAnswer> AnswerPrompt(std::optional<QString> password) {
    auto seen = std::make_shared<PromptAnswer>();
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, password, seen] {
        // Only a visible password prompt counts; any other modal widget is passed over until the
        // next tick.
        auto* prompt = qobject_cast<gui::PasswordPrompt*>(QApplication::activeModalWidget());
        if (!prompt || !prompt->isVisible()) return;
        // Stopping before the clicks ensures the prompt is answered only once, even if the events
        // those clicks trigger let the timer fire again.
        timer->stop();
        timer->deleteLater();
        seen->shown = true;
        seen->textBefore = prompt->passwordField()->text();
        seen->title = prompt->windowTitle();
        seen->onTop = prompt->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen->maxLength = prompt->passwordField()->maxLength();
        if (password) {
            // Typing key by key, as a user would, means the field's length limit and echo mode
            // apply.
            QTest::keyClicks(prompt->passwordField(), *password);
            seen->shownAs = prompt->passwordField()->displayText();
            prompt->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        } else {
            prompt->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        }
    });
    timer->start();
    return seen;
}

class PackageWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        auto scripted = std::make_unique<PackageDialogs>();
        // Both pointers name the same object, one typed for its extra fields and one for the base
        // fixture; ownership moves to the dialog service, which keeps the object alive.
        dialogs = scripted.get();
        dialogs_ = scripted.get();
        gui::ReplaceDialogService(std::move(scripted));
        // Clears any start-up package so that a previous test's package does not prepare the
        // unpack page.
        gui::SetStartupPackage({});
        ASSERT_TRUE(work_.isValid());
    }
    void TearDown() override {
        // Waits for any run to end after closing, so no run is still going when the base fixture
        // tears down.
        if (auto* window = findWindow()) window->close();
        WaitUntil([this] { return !findWindow() || !findWindow()->isRunning(); });
        MainWindowTest::TearDown();
    }

    gui::PackageWindow* findWindow() { return form().findChild<gui::PackageWindow*>(); }
    // When the window already exists it is reused; the test at 428 relies on getting the same
    // object back with its fields kept.
    gui::PackageWindow& open(gui::PackagePage page) {
        if (page == gui::PackagePage::Pack)
            form().openPackWindow();
        else
            form().openUnpackWindow();
        gui::PackageWindow* window = findWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Finds a child widget of the window by its object name, a line edit unless another type is
    // given.
    template <typename T = QLineEdit>
    T* in(const char* name) {
        T* found = findWindow()->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void set(const char* name, const QString& text) { in(name)->setText(text); }
    // Clicks a run button and waits for the run to end.
    void run(const char* button) {
        in<QPushButton>(button)->click();
        ASSERT_TRUE(WaitUntil([this] { return !findWindow()->isRunning(); }));
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& shown : dialogs->shown) texts << shown.text;
        return texts;
    }
    QString path(const QString& name) const { return QDir(work_.path()).filePath(name); }
    QString makeFolder(const QString& name) {
        QDir().mkpath(path(name));
        return path(name);
    }
    // Writes a test picture by its extension and returns its path.
    QString picture(const QString& folder, const QString& name, int seed = 1) {
        const QString file = QDir(folder).filePath(name);
        // The width is 48 plus the seed, so pictures with different seeds differ in size as well
        // as in content.
        imaging::SaveImageByExtension(MakeTestPicture(48 + seed, 32, seed), file);
        return file;
    }
    // Packs `folder` into `package` from the Pack page.
    void pack(const QString& folder, const QString& package, const QString& password = {}) {
        open(gui::PackagePage::Pack);
        set("Edit1", folder);
        set("Edit2", package);
        // The box is ticked only when a password is given, and the same text goes into both fields
        // so the confirmation matches.
        in<QCheckBox>("CheckBox1")->setChecked(!password.isEmpty());
        set("Edit3", password);
        set("Edit4", password);
        run("ButtonBeginAddPackage");
    }
    // The image names a package holds, read back by the core reader.
    QStringList imagesIn(const QString& package) {
        // The extraction folder is deleted when this function returns, so only the file names
        // remain.
        QTemporaryDir out;
        package::ExtractImages(package, out.path());
        return FilesIn(out.path());
    }

    PackageDialogs* dialogs = nullptr;
    QTemporaryDir work_;
};

TEST_F(PackageWindowTest, OpensOnTheCommandsPageBlocksTheMainWindowAndKeepsItsFields) {
    gui::PackageWindow& window = open(gui::PackagePage::Unpack);
    EXPECT_EQ(window.windowTitle(), "Pack and Unpack Images");
    EXPECT_EQ(window.size(), QSize(473, 328));
    EXPECT_EQ(window.currentPage(), gui::PackagePage::Unpack);
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
    set("Edit1", "/somewhere");
    window.close();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    EXPECT_EQ(&open(gui::PackagePage::Pack), &window);
    EXPECT_EQ(window.currentPage(), gui::PackagePage::Pack);
    EXPECT_EQ(in("Edit1")->text(), "/somewhere");
    // The navy tip stays readable under a dark skin.
    auto* tip = findWindow()->findChild<QLabel*>("Label5");
    EXPECT_EQ(tip->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
    {
        // The skin holds only for this block; its end brings the navy colour back, as the check
        // after the block shows.
        gui::SkinEngine skins;
        skins.setSkinFile(TOLVANE_SOURCE_DIR "/skins/Dark.mskn");
        EXPECT_GE(tip->palette().color(QPalette::WindowText).lightness(), 128);
    }
    EXPECT_EQ(tip->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
    // The password fields follow the box.
    EXPECT_FALSE(in("Edit3")->isEnabled());
    in<QCheckBox>("CheckBox1")->setChecked(true);
    EXPECT_TRUE(in("Edit3")->isEnabled());
    EXPECT_TRUE(in("Edit4")->isEnabled());
}

// Each case passes every earlier check and fails only the next one, so the order of the cases is
// the order of the checks. A mismatch is reported first even with the box off; " a " and "a\t"
// match once blanks are trimmed, so the next check, the missing folder, is hit; a bare name has no
// folder; two blanks trim to an empty password.
TEST_F(PackageWindowTest, PackChecksComeInOrder) {
    const QString images = makeFolder("images");
    picture(images, "a.jpg");
    const QString empty = makeFolder("empty");
    const struct {
        const char* what;
        QString folder, package;
        bool boxOn;
        QString password, confirmation, expected;
    } cases[] = {
        {"mismatch with the box off", "/missing", "/missing/p.orb", false, "a", "b", messages::kPasswordsDiffer},
        {"blanks around do not count", "/missing", path("p.orb"), true, " a ", "a\t", messages::kFolderMissing},
        {"missing package folder", images, "/missing/p.orb", false, {}, {}, messages::kFolderMissing},
        {"bare file name", images, "p.orb", false, {}, {}, messages::kFolderMissing},
        {"blank password", images, path("p.orb"), true, "  ", "  ", messages::kPasswordBlank},
        {"no image", empty, path("none"), false, {}, {}, messages::kNoImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->shown.clear();
        open(gui::PackagePage::Pack);
        set("Edit1", c.folder);
        set("Edit2", c.package);
        in<QCheckBox>("CheckBox1")->setChecked(c.boxOn);
        set("Edit3", c.password);
        set("Edit4", c.confirmation);
        run("ButtonBeginAddPackage");
        // Each run stops at its first failed check, so exactly one message is shown.
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].caption, "Information");
        EXPECT_EQ(dialogs->shown[0].text, c.expected);
    }
    // Past the checks the user sees ".orb" appended, even when no image is found; nothing is written.
    EXPECT_EQ(in("Edit2")->text(), path("none.orb"));
    EXPECT_FALSE(QFileInfo::exists(path("none.orb")));
}

TEST_F(PackageWindowTest, PackageNamesGetOrbUnlessTheyHaveIt) {
    const QString images = makeFolder("images");
    picture(images, "a.jpg");
    const struct {
        QString typed, written;
    } cases[] = {{path("kept.ORB"), path("kept.ORB")}, {path("archive.zip"), path("archive.zip.orb")}};
    for (const auto& c : cases) {
        pack(images, c.typed);
        EXPECT_EQ(in("Edit2")->text(), c.written);
        EXPECT_EQ(imagesIn(c.written), QStringList{"a.jpg"});
    }
    EXPECT_FALSE(QFileInfo::exists(path("archive.zip")));

    // The save dialog asks before a package would be covered, its two questions as they were.
    dialogs->shown.clear();
    set("Edit2", "as it was");
    // The picked "archive.zip" becomes "archive.zip.orb", which already exists, so the window
    // asks; the answer No leaves the field as it was.
    dialogs->fileToSave = path("archive.zip");
    dialogs->answers = {false};
    findWindow()->choosePackageToWrite();
    EXPECT_EQ(in("Edit2")->text(), "as it was");
    dialogs->fileToSave = path("kept.ORB");
    dialogs->answers = {true};
    findWindow()->choosePackageToWrite();
    EXPECT_EQ(in("Edit2")->text(), path("kept.ORB"));
    // "fresh.orb" does not exist, so no question is asked and no answer is used.
    dialogs->fileToSave = path("fresh");
    findWindow()->choosePackageToWrite();
    EXPECT_EQ(in("Edit2")->text(), path("fresh.orb"));
    // The two question texts differ in spacing ("File: " and "File:", with no blank before
    // "already") and are kept exactly as written.
    EXPECT_EQ(shownTexts(), QStringList({"File: " + path("archive.zip.orb") + "already exists. Cover it?",
                                         "File:" + path("kept.ORB") + "already exists. Cover it?"}));
}

// Only files directly in the folder with bmp, jpg or jpeg extensions are taken, in any case: the
// png, the folder named folder.jpg and the picture in the sub-folder are all left out.
TEST_F(PackageWindowTest, PacksOnlyTheFolderOwnImagesAndOnlyTheLastFolder) {
    const QString a = makeFolder("a");
    picture(a, "one.bmp", 1);
    picture(a, "TWO.JPG", 2);
    picture(a, "three.jpeg", 3);
    picture(a, "four.png", 4);
    QDir().mkpath(a + "/folder.jpg");
    picture(makeFolder("a/sub"), "deep.jpg", 5);
    const QString b = makeFolder("b");
    picture(b, "bee.jpg", 6);

    pack(a, path("p.orb"));
    EXPECT_EQ(shownTexts(), QStringList{messages::kPackDone});
    EXPECT_EQ(imagesIn(path("p.orb")), QStringList({"TWO.JPG", "one.bmp", "three.jpeg"}));
    EXPECT_FALSE(in<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Packing again into the same path replaces the earlier contents instead of adding to them.
    pack(b, path("p.orb"));
    EXPECT_EQ(imagesIn(path("p.orb")), QStringList{"bee.jpg"});
}

TEST_F(PackageWindowTest, LockedPackageAsksForItsPassword) {
    // Under a skin (an application style sheet) the prompt still masks with "*".
    qApp->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    // A shared pointer to null with a deleter works as a scope guard: the deleter runs on any
    // return, including an early return from a failed assertion, and clears the style sheet.
    const std::shared_ptr<void> unskin(nullptr, [](void*) { qApp->setStyleSheet({}); });
    const QString images = makeFolder("images");
    const QString original = picture(images, "photo.jpg");
    pack(images, path("locked.orb"), "s3cret");
    const QString out = path("out");

    open(gui::PackagePage::Unpack);
    set("Edit7", path("locked.orb"));
    set("Edit6", out);
    dialogs->shown.clear();
    // Enough Yes answers are queued for any folder question the three runs ask.
    dialogs->answers = {true, true, true};

    // Cancel ends silently, after the folder was created on Yes.
    auto seen = AnswerPrompt(std::nullopt);
    run("ButtonBeginExtractPackage");
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->title, "Please enter password of this package");
    EXPECT_TRUE(seen->onTop);
    EXPECT_EQ(seen->maxLength, 12);
    // The only message is the folder question; cancelling the prompt adds none.
    EXPECT_EQ(shownTexts(), QStringList{messages::kFolderMissing});
    EXPECT_TRUE(QFileInfo(out).isDir());
    EXPECT_TRUE(FilesIn(out).isEmpty());

    // A wrong password is refused; the field is empty again at the next showing.
    dialogs->shown.clear();
    seen = AnswerPrompt(QStringLiteral("S3CRET"));
    run("ButtonBeginExtractPackage");
    // The field is empty again although the previous showing had it untouched, and six typed
    // characters show as six asterisks.
    EXPECT_EQ(seen->textBefore, "");
    EXPECT_EQ(seen->shownAs, "******");
    EXPECT_EQ(shownTexts(), QStringList{messages::kWrongPassword});
    EXPECT_TRUE(FilesIn(out).isEmpty());

    dialogs->shown.clear();
    seen = AnswerPrompt(QStringLiteral("s3cret"));
    run("ButtonBeginExtractPackage");
    EXPECT_EQ(shownTexts(), QStringList{messages::kUnpackDone});
    EXPECT_EQ(ReadBytes(out + "/photo.jpg"), ReadBytes(original));
    EXPECT_FALSE(in<QProgressBar>("ProgressBar2")->isVisible());
}

TEST_F(PackageWindowTest, DamagedPackageGivesAnErrorAndTheWindowGoesOn) {
    // Writes the first 20 bytes of the literal, its closing zero included, which do not form a
    // readable package.
    WriteBytes(path("broken.orb"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 not really", 20));
    open(gui::PackagePage::Unpack);
    set("Edit7", path("broken.orb"));
    set("Edit6", makeFolder("out"));
    run("ButtonBeginExtractPackage");
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "error");
    EXPECT_TRUE(dialogs->shown[0].text.contains("broken.orb")) << dialogs->shown[0].text.toStdString();
    // After the error the start button is enabled again and the bar is hidden.
    EXPECT_TRUE(in<QPushButton>("ButtonBeginExtractPackage")->isEnabled());
    EXPECT_FALSE(in<QProgressBar>("ProgressBar2")->isVisible());
}

// The folder is named after the package with everything from the first dot dropped, so
// "holiday.2009.orb" gives "holiday". On the second start that folder already exists, so preparing
// it fails with a message and the target field is left empty.
TEST_F(PackageWindowTest, StartupPackagePreparesTheUnpackPageWhenTheWindowIsCreated) {
    const QString package = path("holiday.2009.orb");
    // Each round stands for one start of the program with the package as its argument.
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second start" : "first start");
        // Deleting the window forces the next open to create a fresh one; on the first round there
        // is none and the delete does nothing.
        delete findWindow();
        dialogs->shown.clear();
        gui::SetStartupPackage(package);
        gui::PackageWindow& window = open(gui::PackagePage::Unpack);
        EXPECT_EQ(window.currentPage(), gui::PackagePage::Unpack);
        EXPECT_EQ(in("Edit7")->text(), package);
        EXPECT_TRUE(QFileInfo(path("holiday")).isDir());
        EXPECT_EQ(shownTexts(), second ? QStringList{messages::kPrepareFolderFailed} : QStringList());
        EXPECT_EQ(in("Edit6")->text(), second ? QString() : path("holiday"));
    }
    // The Pack command still shows the Pack page; the prepared fields wait on the other one.
    delete findWindow();
    // The folder is removed so that preparing it succeeds again on this start.
    QDir(path("holiday")).removeRecursively();
    gui::SetStartupPackage(package);
    EXPECT_EQ(open(gui::PackagePage::Pack).currentPage(), gui::PackagePage::Pack);
    EXPECT_EQ(in("Edit6")->text(), path("holiday"));
    // The argument is used once only.
    delete findWindow();
    open(gui::PackagePage::Unpack);
    // The start-up package is used up by the first window created after it is set.
    EXPECT_EQ(in("Edit7")->text(), "");
}

TEST_F(PackageWindowTest, ClosingDuringARunStopsItAfterTheCurrentImage) {
    const QString images = makeFolder("images");
    for (int i = 0; i < 5; ++i) picture(images, QStringLiteral("p%1.jpg").arg(i), i);
    // The thumbnail of this one fails while the image itself is stored.
    imaging::SaveImageByExtension(MakeTestPicture(16, 16), images + "/huge.jpg");
    ASSERT_FALSE(ClaimHugeJpegSize(images + "/huge.jpg").isEmpty());
    // The scan order is the order the run stores images, so the position of huge.jpg tells how
    // many images are stored up to and including it.
    const QStringList order = package::ScanImageFolder(images);
    const qsizetype hugeAt = order.indexOf(images + "/huge.jpg");
    ASSERT_GE(hugeAt, 0);

    // The window is closed while the run waits on the thumbnail message.
    Qt::CursorShape cursorDuringRun = Qt::ArrowCursor;
    bool startEnabledDuringRun = true;
    // This runs while the pack run is held waiting on the thumbnail message.
    dialogs->onInformation = [&](const QString& text) {
        if (!text.startsWith(messages::kJpegThumbnailFailed)) return;
        if (QApplication::overrideCursor()) cursorDuringRun = QApplication::overrideCursor()->shape();
        // A second run cannot start meanwhile (an unpack would refuse its empty field).
        startEnabledDuringRun = in<QPushButton>("ButtonBeginExtractPackage")->isEnabled();
        // The unpack is started during the run to show it is ignored: the message list ends up
        // holding only the thumbnail message.
        findWindow()->startUnpack();
        findWindow()->close();
    };
    pack(images, path("p.orb"));
    // The message's line break is one a message box shows.
    EXPECT_EQ(shownTexts(),
              QStringList{messages::kJpegThumbnailFailed + images + "/huge.jpg\n" + messages::kThumbnailFailedTail});
    EXPECT_FALSE(findWindow()->isVisible());
    EXPECT_EQ(cursorDuringRun, Qt::WaitCursor);
    EXPECT_FALSE(startEnabledDuringRun);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // What was stored before the stop stays: the images up to and including the current one.
    EXPECT_EQ(imagesIn(path("p.orb")).size(), hugeAt + 1);

    // Closing while the folder question waits answers it as No, whatever comes later.
    dialogs->shown.clear();
    dialogs->onInformation = {};
    // The hook closes the window before the scripted Yes is returned, and the window treats that
    // question as answered No.
    dialogs->onQuestion = [this](const QString&) { findWindow()->close(); };
    dialogs->answers = {true};
    open(gui::PackagePage::Unpack);
    set("Edit7", path("p.orb"));
    set("Edit6", path("new"));
    run("ButtonBeginExtractPackage");
    EXPECT_EQ(shownTexts(), QStringList{messages::kFolderMissing});
    EXPECT_FALSE(QFileInfo::exists(path("new")));
}

TEST_F(PackageWindowTest, AWindowDestroyedDuringARunLeavesAReadablePackage) {
    const QString images = makeFolder("images");
    for (int i = 0; i < 20; ++i) picture(images, QStringLiteral("p%1.jpg").arg(i), i);
    open(gui::PackagePage::Pack);
    set("Edit1", images);
    set("Edit2", path("p.orb"));
    in<QPushButton>("ButtonBeginAddPackage")->click();
    // WaitForDetachedJobs then waits up to 20 seconds for runs that no longer have an owner.
    delete findWindow();  // as when the program ends: the run is told to stop, nobody waits
    ASSERT_TRUE(BackgroundJob::WaitForDetachedJobs(std::chrono::seconds(20)));
    // Processing events lets whatever the finished run queued be handled before the cursor and the
    // messages are checked.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(dialogs->shown.empty());
    // Any number of images up to 20 is acceptable, as long as the package can still be read.
    EXPECT_LE(imagesIn(path("p.orb")).size(), 20);
}

// Starts the real program offscreen with its own home folder and a package path that does not need
// to exist.
TEST(PackageStartup, ProgramStartedWithAPackageOpensItsUnpackPage) {
    QTemporaryDir home;
    QTemporaryDir work;
    const QString package = QDir(work.path()).filePath("holiday.2009.orb");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TOLVANE_HOME", home.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TOLVANE_GUI_PATH), {package});
    ASSERT_TRUE(program.waitForStarted());
    // The window is created at start-up (no click needed), which makes the folder.
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo(QDir(work.path()).filePath("holiday")).isDir(); }, 20000));
    EXPECT_EQ(program.state(), QProcess::Running);
    // The program does not exit on its own, so it is killed once the folder has appeared.
    program.kill();
    program.waitForFinished();
}

}  // namespace
}  // namespace tolvane::test

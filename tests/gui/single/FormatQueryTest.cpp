// The format question of a run: asked in list order, once per extension that is not an
// output format, over the run window; its answers stored in the settings file, Cancel ending
// the run there with a word in the window.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>

#include "SingleModeFixture.h"
#include "core/imaging/ImageFiles.h"
#include "gui/app/TaskList.h"
#include "gui/common/FormatQueryDialog.h"
#include "gui/common/ProgressPanel.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

using gui::SingleOperation;
using Answer = FormatQueryScript::Answer;

constexpr int kPng = 19;

class FormatQueryTest : public SingleModeTest {
protected:
    // Targa pictures: read and written by the program, yet not an output format; ".vst" is a
    // Targa extension of its own. Plain "tga" files when no extensions are given.
    QStringList makeTargaFiles(int count, const QStringList& extensions = {}) {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString extension = extensions.value(i, QStringLiteral("tga"));
            const QString path = QDir(pictures()).filePath(QStringLiteral("scan%1.%2").arg(i).arg(extension));
            imaging::SaveImageByExtension(MakeTestPicture(8, 6, i + 1), path);
            paths << path;
        }
        return paths;
    }
};

TEST_F(FormatQueryTest, AnswersDecideWhatIsWrittenAndWhatIsStored) {
    const struct {
        const char* name;
        int files;
        QStringList extensions;
        std::vector<Answer> answers;
        QStringList labels;  // of the questions asked
        QStringList statuses;
        QStringList written;
        const char* neverShow;  // Nevershow in the settings file afterwards
    } cases[] = {
        {"one question per extension, cancel at the second",
         5,
         {"tga", "tga", "vst", "tga", "vst"},
         {{Answer::Ok, kPng}, {Answer::Cancel}},
         {"\".tga\"", "\".vst\""},
         {"Done", "Done", "Ready", "Ready", "Ready"},
         {"scan0.png", "scan1.png"},
         "0"},
        {"closed by its frame", 2, {}, {{Answer::CloseFrame}}, {"\".tga\""}, {"Ready", "Ready"}, {}, "0"},
        {"never show ticked at the first of three",
         3,
         {},
         {{Answer::Ok, kPng, true}},
         {"\".tga\""},
         {"Done", "Done", "Done"},
         {"scan0.png", "scan1.png", "scan2.png"},
         "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(pictures()).removeRecursively();
        QDir().mkpath(pictures());
        QDir(outputFolder()).removeRecursively();
        QFile::remove(QDir(home()).filePath("Option.ini"));
        form().taskList()->clearEntries();
        FormatQueryScript script(c.answers);
        open(SingleOperation::Resize, makeTargaFiles(c.files, c.extensions));
        setOutput(outputFolder(), "rdbOverwrite");
        runToEnd();
        EXPECT_EQ(script.labelsShown, c.labels);
        for (const QString& owner : script.ownersShown) EXPECT_EQ(owner, "SingleModeWindow");
        EXPECT_EQ(statuses(), c.statuses);
        const bool completed = !c.statuses.contains("Ready");
        EXPECT_EQ(window().progress()->endText(),
                  completed ? QString() : QStringLiteral("The run was cancelled: no output format was chosen."));
        EXPECT_EQ(FilesIn(outputFolder()), c.written);
        EXPECT_EQ(readSetting("Default", "Nevershow"), c.neverShow);
        EXPECT_TRUE(windowControl<QWidget>("btnCancel2")->isVisible());
        clickInWindow("btnCancel2");
        // Each test starts with the question on; the tick stays only within this window's life.
        gui::FormatQueryDialog::of(&form(), form().outputOptions())
            .findChild<QAbstractButton*>("chkNevershow")
            ->setChecked(false);
    }
    EXPECT_EQ(readSetting("Default", "DefaultExtname"), ".png");
}

TEST_F(FormatQueryTest, RefusedSettingsWriteKeepsTheDialogOpen) {
    QDir(home()).mkpath("Option.ini");  // a folder where the file should be: every write fails
    auto& dialog = gui::FormatQueryDialog::of(&form(), form().outputOptions());
    int step = 0;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        if (!dialog.isVisible()) return;
        if (step == 0) {
            dialog.findChild<QAbstractButton*>("btnOK")->click();
            step = 1;
        } else if (step == 1) {
            EXPECT_TRUE(dialog.isVisible());
            dialog.findChild<QAbstractButton*>("btnCancel")->click();
            step = 2;
        }
    });
    poke.start(5);
    const batch::FormatAnswer answer = dialog.ask("\".psd\"");
    EXPECT_EQ(step, 2);
    EXPECT_FALSE(answer.accepted);
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_TRUE(dialogs_->shown[0].text.startsWith("Unable to write to")) << dialogs_->shown[0].text.toStdString();
    EXPECT_EQ(dialog.findChild<QLabel*>("labFormat")->text(), "\".psd\"");
    EXPECT_EQ(dialog.windowTitle(), "Query");
}

}  // namespace
}  // namespace tolvane::test

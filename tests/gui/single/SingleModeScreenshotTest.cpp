// Not a check: with TOLVANE_SCREENSHOT_DIR set, saves pictures of every page of the
// single-mode window, its progress layout and the format question, so that a person can
// look at the layout. TOLVANE_SCREENSHOT_SKIN names a skin of the source tree's skins
// folder to draw them with (none by default). Skipped otherwise.

#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include "SingleModeFixture.h"
#include "gui/common/FormatQueryDialog.h"
#include "gui/common/PreviewRenderer.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

using gui::SingleOperation;

// Grabs each of the six operation pages, then the Check list, the finished run and the format
// question, one PNG each in the folder the environment names.
TEST_F(SingleModeTest, Screenshots) {
    const QString out = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "set TOLVANE_SCREENSHOT_DIR to save screenshots";
    const QString skin = qEnvironmentVariable("TOLVANE_SCREENSHOT_SKIN");
    // The skin file is copied into the test home's Skins folder and named in the settings before
    // any window opens, so every grab is drawn with it.
    if (!skin.isEmpty()) {
        QDir(home()).mkpath("Skins");
        QFile::copy(QStringLiteral(TOLVANE_SOURCE_DIR "/skins/%1.mskn").arg(skin),
                    QDir(home()).filePath(QStringLiteral("Skins/%1.mskn").arg(skin)));
        writeSettings("[Interface]\nSkin=" + skin.toUtf8() + "\n");
    }
    // The prefix keeps grabs made with different skins from replacing each other's files.
    const QString prefix = skin.isEmpty() ? QStringLiteral("single") : QStringLiteral("single-") + skin;
    const QString mark = QDir(home()).filePath("mark.png");
    MakeTestPicture(60, 40, 5).save(mark, "PNG");
    QStringList files;
    for (int i = 0; i < 4; ++i) files << makePicture(QStringLiteral("holiday_photo_%1.png").arg(i), 320, 240);
    const char* names[] = {"convert", "resize", "rotate", "rename", "date-time", "watermark"};
    // `code` indexes `names` and is cast to SingleOperation, so `names` must follow that enum's
    // order. Only code 0 passes the files; later pages reopen over the same task list.
    for (int code = 0; code < 6; ++code) {
        if (code == 0)
            open(SingleOperation::Convert, files);
        else
            form().OpenSingleMode(static_cast<SingleOperation>(code));
        // The watermark page gets a mark file so its preview has something to draw.
        if (code == 5) windowControl<QLineEdit>("edtMarkBmp")->setText(mark);
        // Waits until no preview renderer is busy, then gives painting a fixed 200 ms to settle.
        WaitUntil([this] {
            for (auto* renderer : window().findChildren<gui::PreviewRenderer*>())
                if (renderer->isBusy()) return false;
            return true;
        });
        WaitUntil([] { return false; }, 200);
        ASSERT_TRUE(window().grab().save(QStringLiteral("%1/%2-%3.png").arg(out, prefix, names[code])));
        // The watermark window stays open, so the Check and the run below use that page and its
        // mark.
        if (code != 5) window().close();
    }
    setOutput(QDir(home()).filePath("out"), "rdbOverwrite");
    clickInWindow("btnCheck");
    WaitUntil([] { return false; }, 200);
    ASSERT_TRUE(window().grab().save(QStringLiteral("%1/%2-check.png").arg(out, prefix)));
    clickInWindow("btnBack");
    clickInWindow("btnApply");
    ASSERT_TRUE(waitForRunEnd());
    WaitUntil([] { return false; }, 200);
    ASSERT_TRUE(window().grab().save(QStringLiteral("%1/%2-progress.png").arg(out, prefix)));

    auto& query = gui::FormatQueryDialog::of(&form(), form().outputOptions());
    // The format label is filled in by hand so the grab shows a format name.
    query.findChild<QLabel*>("labFormat")->setText("\".tga\"");
    query.show();
    WaitUntil([] { return false; }, 200);
    ASSERT_TRUE(query.grab().save(QStringLiteral("%1/%2-format-query.png").arg(out, prefix)));
    query.hide();
}

}  // namespace
}  // namespace tolvane::test

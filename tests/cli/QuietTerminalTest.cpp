// What tolvane-cli writes on standard error is its own: Qt's notes (here the runtime folder it
// picks without XDG_RUNTIME_DIR, on the offscreen platform a headless stamp uses) stay out.

#include <gtest/gtest.h>

#include "core/imaging/ImageFiles.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

class QuietTerminal : public TemporaryHomeTest {};

TEST_F(QuietTerminal, QtsOwnNotesStayOffStandardError) {
    const QString photo = root_ + "/a.png";
    imaging::SaveImageByExtension(MakeTestPicture(32, 24), photo);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("DISPLAY");
    QByteArray out, err;
    const int status = RunCli({"stamp", "-o", root_ + "/out", photo}, &out, &err);
    if (!runtime.isNull()) qputenv("XDG_RUNTIME_DIR", runtime);
    if (!display.isNull()) qputenv("DISPLAY", display);
    EXPECT_EQ(status, 0) << out.toStdString();
    EXPECT_TRUE(out.startsWith("Done\t")) << out.toStdString();
    EXPECT_EQ(err, QByteArray());
}

}  // namespace
}  // namespace tolvane::test

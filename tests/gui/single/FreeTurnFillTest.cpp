// A free turn from the window fills the uncovered corners with the same grey as the command
// line, whatever skin the windows wear.

#include <QApplication>
#include <QDir>
#include <QSpinBox>

#include "SingleModeFixture.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/ops/Rotate.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

TEST_F(SingleModeTest, AFreeTurnFillsItsCornersAlikeUnderADarkSkin) {
    QDir(home()).mkpath("Skins");
    WriteBytes(home() + "/Skins/Night.mskn",
               "/* palette\n  Button: #101010\n  Window: #101010\n*/\nQWidget { color: white; }\n");
    writeSettings("[Interface]\nSkin=Night\n");
    const QString source = makePicture("photo.png");
    const QString out = QDir(home()).filePath("out");
    open(gui::SingleOperation::Rotate, {source});
    ASSERT_EQ(QApplication::palette().color(QPalette::Button), QColor("#101010"));
    windowControl<QSpinBox>("edtAngle")->setValue(30);
    setOutput(out, "rdbOverwrite");
    runToEnd();
    ASSERT_EQ(statuses(), QStringList{"Done"});
    EXPECT_EQ(imaging::LoadImageByExtension(out + "/photo.png").pixel(0, 0), imaging::ops::kFreeTurnFill);
}

}  // namespace
}  // namespace tolvane::test

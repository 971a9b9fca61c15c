// The corners a free turn uncovers are filled alike by every command, whatever the desktop's
// look (the window's run is checked in the single-mode tests).

#include <gtest/gtest.h>

#include <QDir>

#include "core/imaging/ImageFiles.h"
#include "core/imaging/ops/Rotate.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

class FreeTurnFill : public tolvane::test::TemporaryHomeTest {};

TEST_F(FreeTurnFill, RotateAndProcessFillTheCornersWithTheSameGrey) {
    const QString source = root_ + "/photo.png";
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(40, 30, 1), source);
    const QStringList commands[] = {
        {"rotate", "--angle", "30", "-o", root_ + "/rotate", source},
        {"process", "--rotate", "30", "-o", root_ + "/process", source},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.first().toStdString());
        QByteArray err;
        ASSERT_EQ(tolvane::test::RunCli(QStringList(command) << "--quiet", nullptr, &err), 0) << err.toStdString();
        const QImage turned = imaging::LoadImageByExtension(root_ + "/" + command.first() + "/photo.png");
        ASSERT_FALSE(turned.isNull());
        EXPECT_EQ(turned.pixel(0, 0), imaging::ops::kFreeTurnFill);
    }
}

}  // namespace
}  // namespace tolvane::cli

// Names with meaning: zero-padded numbers and the tokens of the source (its name, its folder,
// the photo's date, camera, lens and size) in rename patterns, the collision pattern and the
// stamp text; a file without EXIF dates by its modification time.

#include <gtest/gtest.h>
#include <utime.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/imaging/ImageFiles.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::cli {
namespace {

using tolvane::test::RunCli;
using tolvane::test::RunProgram;

class NamePatterns : public tolvane::test::TemporaryHomeTest {
protected:
    void SetUp() override {
        QDir(root_).mkpath("trip");
        // A tagged photo, and a picture without EXIF whose file time is known.
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(64, 48), photo());
        QByteArray err;
        ASSERT_EQ(RunProgram("exiftool",
                             {"-DateTimeOriginal=2021:07:04 09:08:07", "-Make=Harbour Optics", "-Model=HX/1",
                              "-LensModel=Wide 24mm", "-overwrite_original", photo()},
                             nullptr, &err),
                  0)
            << err.toStdString();
        imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(10, 20, 2), plain());
        const QDateTime time(QDate(2019, 2, 3), QTime(4, 5, 6));
        const utimbuf times{time.toSecsSinceEpoch(), time.toSecsSinceEpoch()};
        ASSERT_EQ(::utime(plain().toLocal8Bit().constData(), &times), 0);
    }
    QString photo() const { return root_ + "/trip/a.jpg"; }
    QString plain() const { return root_ + "/trip/b.png"; }
};

TEST_F(NamePatterns, RenamePatternTable) {
    struct Case {
        const char* pattern;
        const char* first;   // the photo's new name
        const char* second;  // the plain picture's
    };
    const Case cases[] = {
        {"Image(*).(Extension)", "Image1.jpg", "Image2.png"},  // an old pattern as it was
        {"a(*)b(*)c.x", "a1b(*)c.jpg", "a2b(*)c.png"},         // only the first mark numbers
        {"Img(*3).(Extension)", "Img001.jpg", "Img002.png"},
        {"(*2)_<name>", "01_a.jpg", "02_b.png"},
        {"<folder>-(*)", "trip-1.jpg", "trip-2.png"},
        {"<date:yyyyMMdd-HHmm>_(*)", "20210704-0908_1.jpg", "20190203-0405_2.png"},
        {"<date>_(*)", "2021-07-04_1.jpg", "2019-02-03_2.png"},
        {"<make> <camera> <lens>(*)", "Harbour Optics HX_1 Wide 24mm1.jpg", "  2.png"},
        {"<width>x<height>_(*)", "64x48_1.jpg", "10x20_2.png"},
        {"<unknown>(*)", "<unknown>1.jpg", "<unknown>2.png"},
    };
    for (const Case& c : cases) {
        QByteArray out;
        QByteArray err;
        EXPECT_EQ(RunCli({"rename", "--dry-run", "--pattern", c.pattern, photo(), plain()}, &out, &err), 0)
            << err.toStdString();
        const QStringList lines = QString::fromUtf8(out).split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0].section('\t', 2), root_ + "/trip/" + c.first) << c.pattern;
        EXPECT_EQ(lines[1].section('\t', 2), root_ + "/trip/" + c.second) << c.pattern;
    }
}

TEST_F(NamePatterns, CollisionNamesAndStampTextsTakeTheTokens) {
    QDir(root_).mkpath("out");
    imaging::SaveImageByExtension(tolvane::test::MakeTestPicture(4, 4), root_ + "/out/a.png");
    QByteArray out;
    EXPECT_EQ(RunCli({"convert", "--format", "png", "-o", root_ + "/out", "--overwrite", "rename", "--rename-pattern",
                      "%Name%_<date:yyyy>", "--quiet", photo()},
                     &out),
              0);
    EXPECT_TRUE(QFileInfo::exists(root_ + "/out/a_2021.png")) << out.toStdString();

    // A stamp of tokens draws what the same stamp of their values draws ('/' kept in a text).
    const auto stamp = [&](const QString& date, const QString& folder) {
        QDir(root_).mkpath(folder);
        EXPECT_EQ(
            RunCli({"stamp", "--date", date, "--time", "<width>", "-o", root_ + "/" + folder, "--quiet", photo()}), 0);
        return tolvane::test::DecodeWithGm(root_ + "/" + folder + "/a.jpg");
    };
    const QImage byTokens = stamp("<camera> <date:dd.MM.yyyy>", "tokens");
    EXPECT_FALSE(byTokens.isNull());
    EXPECT_EQ(byTokens, stamp("HX/1 04.07.2021", "values"));
    EXPECT_NE(byTokens, stamp("<camera>", "other"));
}

// info --json tells the facts the tokens use; the file time stands in for a missing EXIF date.
TEST_F(NamePatterns, InfoJsonTellsThePhotoFacts) {
    QByteArray out;
    ASSERT_EQ(RunCli({"info", "--json", photo(), plain()}, &out), 0);
    const QList<QByteArray> lines = out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject tagged = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(tagged.value("path").toString(), photo());
    EXPECT_EQ(tagged.value("width").toInt(), 64);
    EXPECT_EQ(tagged.value("taken").toString(), "2021-07-04T09:08:07");
    EXPECT_EQ(tagged.value("takenFrom").toString(), "exif");
    EXPECT_EQ(tagged.value("cameraModel").toString(), "HX/1");
    EXPECT_EQ(tagged.value("lens").toString(), "Wide 24mm");
    EXPECT_EQ(tagged.value("orientation").toInt(), 0);
    const QJsonObject untagged = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(untagged.value("taken").toString(), "2019-02-03T04:05:06");
    EXPECT_EQ(untagged.value("takenFrom").toString(), "file");
    EXPECT_FALSE(untagged.contains("cameraModel"));
}

}  // namespace
}  // namespace tolvane::cli

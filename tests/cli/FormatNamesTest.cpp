// Output formats on the command line: named with or without the dot, in any case, and listed
// by the formats command from the one format table.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "core/imaging/ImageFiles.h"
#include "support/TemporaryHome.h"
#include "support/TestFiles.h"

namespace tolvane::test {
namespace {

class FormatNames : public TemporaryHomeTest {};

TEST_F(FormatNames, AnOutputFormatIsNamedWithOrWithoutItsDot) {
    const QString photo = root_ + "/a.png";
    imaging::SaveImageByExtension(MakeTestPicture(8, 6), photo);
    struct Case {
        const char* given;
        int status;
        const char* written;
    };
    const Case cases[] = {{"targa", 0, "a.targa"}, {".PCX", 0, "a.pcx"}, {"Tif", 0, "a.tif"}, {"pngx", 2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        QByteArray out, err;
        const QString folder = root_ + "/out-" + QString::fromLatin1(c.given).remove('.');
        EXPECT_EQ(RunCli({"convert", "--format", c.given, "-o", folder, photo}, &out, &err), c.status) << err.data();
        if (c.written) {
            EXPECT_EQ(FilesIn(folder), QStringList{c.written});
        } else {
            EXPECT_TRUE(err.contains("tolvane-cli formats lists them")) << err.data();
        }
    }
}

TEST_F(FormatNames, FormatsListsWhatIsReadAndWritten) {
    QByteArray out;
    ASSERT_EQ(RunCli({"formats"}, &out), 0);
    EXPECT_TRUE(out.contains("\n.png\tread,write\timage/png\t")) << out.data();
    ASSERT_EQ(RunCli({"formats", "--json"}, &out), 0);
    bool sawJpeg = false;
    for (const QByteArray& line : out.split('\n')) {
        if (line.isEmpty()) continue;
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        ASSERT_TRUE(entry.contains("extension")) << line.data();
        if (entry.value("extension").toString() == ".jpg") {
            sawJpeg = true;
            EXPECT_TRUE(entry.value("read").toBool() && entry.value("write").toBool());
            EXPECT_EQ(entry.value("mimeType").toString(), "image/jpeg");
        }
    }
    EXPECT_TRUE(sawJpeg);
    // A format added after the original list has its own line too.
    EXPECT_TRUE(out.contains("\"extension\":\".webp\"")) << out.data();
}

}  // namespace
}  // namespace tolvane::test

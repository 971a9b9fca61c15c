// Section Safety of Option.ini: the defaults, a round trip beside other sections.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/settings/SafetySettings.h"
#include "support/TestFiles.h"

using namespace tolvane::settings;
using tolvane::test::ReadBytes;
using tolvane::test::WriteBytes;

TEST(SafetySettings, DefaultsRoundTripAndOtherSectionsStay) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Option.ini");
    WriteBytes(path, "[Default]\nQuery=1\n[Photo]\nVerify=1\n");
    const SafetyOptions defaults = LoadSafetyOptions(IniFile(path));
    EXPECT_FALSE(defaults.verify);  // a key of the same name in another section is not ours
    EXPECT_TRUE(defaults.keepReplacedInTrash);

    for (const SafetyOptions options : {SafetyOptions{true, false}, SafetyOptions{false, true}}) {
        IniFile file(path);
        SaveSafetyOptions(file, options);
        EXPECT_EQ(LoadSafetyOptions(IniFile(path)), options);
    }
    const QByteArray text = ReadBytes(path);
    EXPECT_TRUE(text.contains("[Default]\nQuery=1")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Safety]\nVerify=0\nKeepReplacedInTrash=1")) << text.toStdString();
}

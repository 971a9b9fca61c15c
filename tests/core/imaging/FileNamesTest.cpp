/*
 * Checks the name helpers and the output format list against fixed answers: splitting an extension
 * off at the last dot of the last path part, adding a trailing separator only when one is missing,
 * and the output table's size, first and last labels, extension lookup by position and the check
 * of whether a name's extension can be written.
 */
#include <gtest/gtest.h>

#include "core/imaging/FileNames.h"
#include "core/imaging/OutputFormats.h"

using namespace tolvane::imaging;

TEST(FileNames, StripExtensionAndExtension) {
    struct Case {
        const char* name;
        const char* stripped;
        const char* extension;
    };
    // A dot inside a folder name is not an extension, and a name that is only a dot plus letters,
    // such as .hidden, strips to an empty string with the whole name as its extension.
    const Case cases[] = {
        {"photo.jpg", "photo", ".jpg"},       {"archive.tar.gz", "archive.tar", ".gz"},
        {"noextension", "noextension", ""},   {".hidden", "", ".hidden"},
        {"Holiday.JPG", "Holiday", ".JPG"},   {"some.dir/file", "some.dir/file", ""},
        {"/a/b.c/d.png", "/a/b.c/d", ".png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.stripped)) << c.name;
        EXPECT_EQ(ExtensionOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.extension)) << c.name;
    }
    EXPECT_EQ(EnsureTrailingSeparator("/tmp"), "/tmp/");
    EXPECT_EQ(EnsureTrailingSeparator("/tmp/"), "/tmp/");
}

TEST(OutputFormats, TableAndAvailability) {
    ASSERT_EQ(OutputFormatTable().size(), 27u);
    EXPECT_STREQ(OutputFormatTable()[0].label, "Bitmap Images (*.bmp)");
    EXPECT_STREQ(OutputFormatTable()[26].label, "All files (custom extension)");
    EXPECT_EQ(OutputExtensionAt(25), ".pcx");
    // Position 26 is the custom-extension entry, so it maps to no extension at all.
    EXPECT_EQ(OutputExtensionAt(26), "");
    // Matching ignores case and uses only the last extension, so a.b.G3F counts by its .G3F.
    EXPECT_TRUE(IsAvailableOutputFormat("picture.JPEG"));
    EXPECT_TRUE(IsAvailableOutputFormat("a.b.G3F"));
    EXPECT_FALSE(IsAvailableOutputFormat("scan.tga"));
    EXPECT_FALSE(IsAvailableOutputFormat("noextension"));
    EXPECT_FALSE(IsAvailableOutputFormat("image.psd"));
}

#pragma once
// Helpers for the package tests: a scripted host, image folders made by GraphicsMagick,
// and what olefile and libgsf read from a package.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/package/PackageRuns.h"

namespace tolvane::package::test {

class ScriptedHost : public PackageHost {
public:
    void ShowMessage(const QString& text) override { messages << text; }
    bool AskYesNo(const QString& text) override {
        questions << text;
        return answerYes;
    }
    std::optional<QString> AskPassword() override {
        ++passwordPrompts;
        return password;
    }
    void ShowProgress(int position, int maximum) override {
        progress << qMakePair(position, maximum);
        if (onProgress) onProgress();
    }
    void HideProgress() override { ++hides; }

    bool answerYes = true;
    std::optional<QString> password;
    std::function<void()> onProgress;
    QStringList messages;
    QStringList questions;
    QList<QPair<int, int>> progress;
    int passwordPrompts = 0;
    int hides = 0;
};

// Runs gm with the arguments; fails the test when gm fails.
void Gm(const QStringList& arguments);

// A folder of images made by gm: 1-, 4-, 8- (RLE) and 24-bit BMPs and two JPEGs with
// upper- and lower-case extensions, plus things that are not taken (a PNG, a subfolder
// named like a JPEG). Returns the names of the image files.
QStringList MakeImageFolder(const QString& folder);

// Element paths ("Storage/Stream") and sizes of a package as olefile lists them, sorted;
// storages are listed with the size "-".
QStringList OlefileListing(const QString& path);
// True when 7-Zip lists the package without an error or a warning.
// A package killed while being written may end in sectors of a state that was never
// published; `allowTrailingData` accepts 7-Zip's warning about them and nothing else.
bool SevenZipAccepts(const QString& path, bool allowTrailingData = false);
// The bytes of one stream as gsf reads them.
QByteArray GsfCat(const QString& path, const QString& element);

// The pixels of an image file as gm decodes them (24-bit).
QImage GmPixels(const QString& path);

}  // namespace tolvane::package::test

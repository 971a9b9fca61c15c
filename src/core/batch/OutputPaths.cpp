/*
 * Turns a source file into its output path. The extension comes from the source or the format
 * defaults, the folder and base name are joined with it, and the overwrite policy is applied when
 * that path already exists. Rename mode derives collision names from a '%'-split pattern and keeps
 * deriving them until a PathTaken callback reports one free.
 */
#include "core/batch/OutputPaths.h"

#include <optional>

#include "core/common/FileSystem.h"
#include "core/imaging/FileNames.h"
#include "core/imaging/NameTokens.h"
#include "core/imaging/OutputFormats.h"

namespace tolvane::batch {

using imaging::EnsureTrailingSeparator;
using imaging::FileNamePart;
using imaging::StripExtension;

std::optional<QString> ResolveOutputExtension(const QString& source, const FormatDefaults& defaults) {
    // ExtensionOf keeps the source's own spelling, so "a.JPG" keeps ".JPG" while the format test
    // ignores case.
    if (imaging::IsAvailableOutputFormat(source)) return imaging::ExtensionOf(source);
    if (defaults.neverAsk) return defaults.defaultExtension;
    return std::nullopt;
}

QString FormatQueryLabel(const QString& source) {
    return QLatin1Char('"') + imaging::LowerExtensionOf(source) + QLatin1Char('"');
}

QString ComposeOutputPath(const QString& outputFolder, const QString& source, const QString& extension) {
    return EnsureTrailingSeparator(outputFolder) + StripExtension(FileNamePart(source)) + extension;
}

CollisionAffixes SplitCollisionPattern(const QString& pattern) {
    const qsizetype first = pattern.indexOf(QLatin1Char('%'));
    if (first < 0) return {QString(), pattern};
    const qsizetype second = pattern.indexOf(QLatin1Char('%'), first + 1);
    // With "%Name%_New" the marks sit at 0 and 5, giving prefix "" and suffix "_New". With one
    // mark, as in "a%b", the prefix is "a" and the suffix "b".
    return {pattern.left(first), pattern.mid((second < 0 ? first : second) + 1)};
}

QString ComposeCollisionPath(const QString& outputFolder, const QString& source, const QString& extension,
                             const QString& collisionPattern) {
    const CollisionAffixes affixes = SplitCollisionPattern(collisionPattern);
    return EnsureTrailingSeparator(outputFolder) + affixes.prefix + StripExtension(FileNamePart(source)) +
           affixes.suffix + extension;
}

bool PatternNamesAFolder(const QString& pattern) { return pattern.contains(QLatin1Char('/')); }

bool PathExistsOnDisk(const QString& path) { return PathExists(path); }

namespace {

// The collision name of `source`, renamed again while it is taken.
std::optional<QString> FreeCollisionPath(const QString& outputFolder, const QString& source, const QString& extension,
                                         const QString& collisionPattern, const PathTaken& taken) {
    constexpr int kMostRenames = 64;
    if (PatternNamesAFolder(collisionPattern)) return std::nullopt;
    QString path = ComposeCollisionPath(outputFolder, source, extension, collisionPattern);
    // At most 64 candidate names are tried before giving up.
    for (int tries = 0; tries < kMostRenames; ++tries) {
        if (!taken(path)) return path;
        // The previous candidate goes through the pattern again: FileNamePart drops its folder and
        // StripExtension its extension, so the affixes stack, e.g. "a_New.jpg" becomes
        // "a_New_New.jpg".
        path = ComposeCollisionPath(outputFolder, path, extension, collisionPattern);
    }
    return std::nullopt;
}

}  // namespace

OverwriteDecision ApplyOverwritePolicy(settings::OverwritePolicy policy, const QString& collisionPattern,
                                       const QString& outputFolder, const QString& source, const QString& extension,
                                       bool outputExists, const PathTaken& taken) {
    const QString output = ComposeOutputPath(outputFolder, source, extension);
    // A path not yet on disk is written whatever the policy.
    if (!outputExists) return {OverwriteDecision::Write, output};
    switch (policy) {
        case settings::OverwritePolicy::Query:
            return {OverwriteDecision::Ask, output};
        case settings::OverwritePolicy::Rename:
            // The pattern's tokens (<date>, <camera>, ...) are the source's, filled in once.
            if (const auto renamed = FreeCollisionPath(outputFolder, source, extension,
                                                       imaging::ExpandNameTokens(collisionPattern, source), taken))
                return {OverwriteDecision::Write, *renamed};
            return {OverwriteDecision::Skip, QString()};
        case settings::OverwritePolicy::Ignore:
            return {OverwriteDecision::Skip, QString()};
        case settings::OverwritePolicy::Overwrite:
        // None falls through with Overwrite to writing the plain output path.
        case settings::OverwritePolicy::None:
            break;
    }
    return {OverwriteDecision::Write, output};
}

}  // namespace tolvane::batch

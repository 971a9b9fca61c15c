/*
 * Sets the current user's desktop background by naming the desktop from XDG_CURRENT_DESKTOP,
 * checking that its tool or schema is there, writing the image to one fixed bitmap and then
 * pointing the desktop's own setting at that file. GNOME-family desktops, Cinnamon and MATE go
 * through gsettings keys chosen per schema. XFCE goes through xfconf-query for every listed
 * backdrop. Plasma gets a script sent to plasmashell over dbus-send or qdbus. Every external
 * program runs through Commands(), and RunOrThrow turns any failure it reports into an Error whose
 * text is a sentence for the user.
 */
#include "core/platform/Wallpaper.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "core/common/Error.h"
#include "core/imaging/ImageFiles.h"
#include "core/platform/CommandRunner.h"

namespace tolvane::platform {

namespace {

// Program names passed to Commands(), both to check that a tool exists and to run it.
const QString kGsettings = QStringLiteral("gsettings");
const QString kXfconf = QStringLiteral("xfconf-query");
const QString kDbusSend = QStringLiteral("dbus-send");
const QString kQdbus = QStringLiteral("qdbus");

// Every Error thrown in this file goes through this prefix, so each message starts with the same
// phrase and ends with the specific reason.
QString NotSetMessage(const QString& why) { return QStringLiteral("The wallpaper could not be set: %1").arg(why); }

// Desktop tools often exit with 0 after a failure they only warn about (gsettings without
// a session bus, for one), so their warnings count as failure too.
bool ReportsFailure(const CommandResult& result) {
    return !result.started || result.exitCode != 0 || result.errors.contains(QLatin1String("WARNING")) ||
           result.errors.contains(QLatin1String("CRITICAL")) || result.errors.contains(QLatin1String("failed"));
}

// Returns the result only when ReportsFailure finds nothing wrong. Otherwise it throws, naming the
// program, the key or target given as `what`, and the tool's own error text. XfceBackdrops reads
// the returned output; the setters ignore it.
CommandResult RunOrThrow(const QString& program, const QStringList& arguments, const QString& what) {
    CommandResult result = Commands().run(program, arguments);
    if (ReportsFailure(result))
        throw Error(NotSetMessage(
            QStringLiteral("%1 could not change %2 (%3).")
                .arg(program, what, result.errors.isEmpty() ? QStringLiteral("no reason given") : result.errors)));
    return result;
}

// Throws before any command runs, e.g. "GNOME keeps its wallpaper through gsettings, which is not
// installed."
void RequireTool(const QString& program, const QString& desktop) {
    if (!Commands().isAvailable(program))
        throw Error(NotSetMessage(
            QStringLiteral("%1 keeps its wallpaper through %2, which is not installed.").arg(desktop, program)));
}

// GVariant text for a string: single quotes, with quote and backslash escaped.
QString QuotedString(QString value) {
    // Backslashes are doubled first, so the backslashes added before quotes are not doubled again:
    // O'Hara becomes 'O\'Hara'.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

QString FileUri(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

// A desktop that keeps its background in a gsettings schema.
struct GsettingsDesktop {
    QString name;
    QString schema;
    QStringList pictureKeys;  // set to the picture; keys the schema lacks are skipped
    bool keysTakeUri;         // a file:// URI, else a plain path
};

// Only Gnome, Cinnamon and Mate reach this from SetDesktopWallpaper; the default branch serves
// Gnome, which DesktopFromName also returns for Budgie, Unity, Pantheon and Ubuntu.
GsettingsDesktop GsettingsFor(DesktopKind kind) {
    switch (kind) {
        case DesktopKind::Cinnamon:
            return {QStringLiteral("Cinnamon"),
                    QStringLiteral("org.cinnamon.desktop.background"),
                    {QStringLiteral("picture-uri")},
                    true};
        case DesktopKind::Mate:
            return {QStringLiteral("MATE"),
                    QStringLiteral("org.mate.background"),
                    {QStringLiteral("picture-filename")},
                    false};
        default:
            // Older GNOME releases have no dark-theme key; the light one then serves both.
            return {QStringLiteral("GNOME"),
                    QStringLiteral("org.gnome.desktop.background"),
                    {QStringLiteral("picture-uri"), QStringLiteral("picture-uri-dark")},
                    true};
    }
}

// The schema's keys; throws when the desktop's schema is not installed.
QStringList GsettingsKeys(const GsettingsDesktop& desktop) {
    // A failing list-keys serves as the test that the schema is installed, so a missing schema
    // throws before the bitmap is written.
    RequireTool(kGsettings, desktop.name);
    const CommandResult listed = Commands().run(kGsettings, {QStringLiteral("list-keys"), desktop.schema});
    if (!listed.started || listed.exitCode != 0)
        throw Error(
            NotSetMessage(QStringLiteral("%1 keeps its wallpaper in the settings schema %2, which is not installed.")
                              .arg(desktop.name, desktop.schema)));
    // One key per output line; SetThroughGsettings checks picture keys against this list so that
    // an absent one, such as picture-uri-dark, is skipped rather than failing.
    return listed.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void SetThroughGsettings(const GsettingsDesktop& desktop, const QStringList& keys, const QString& path,
                         WallpaperStyle style) {
    const QString picture = desktop.keysTakeUri ? FileUri(path) : path;
    for (const QString& key : desktop.pictureKeys)
        if (keys.contains(key))
            RunOrThrow(kGsettings, {QStringLiteral("set"), desktop.schema, key, QuotedString(picture)}, key);
    // The style key is written after the picture keys and is not looked up in `keys`, so a failure
    // here throws after the picture has already changed.
    const QString options = QStringLiteral("picture-options");
    RunOrThrow(kGsettings, {QStringLiteral("set"), desktop.schema, options, QuotedString(PictureOptionFor(style))},
               options);
}

// XFCE keeps one backdrop per screen, monitor and workspace, each with its own picture.
QStringList XfceBackdrops() {
    // Listing the xfce4-desktop channel with -l prints one property name per line; the backdrops
    // are read from those names.
    RequireTool(kXfconf, QStringLiteral("XFCE"));
    const CommandResult listed =
        RunOrThrow(kXfconf, {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")},
                   QStringLiteral("the desktop's backdrops"));
    QStringList backdrops;
    const QString suffix = QStringLiteral("/last-image");
    // Example: "/backdrop/screen0/monitor0/workspace0/last-image" yields
    // "/backdrop/screen0/monitor0/workspace0". Other properties such as image-style are skipped,
    // so each last-image line adds one backdrop.
    for (const QString& line : listed.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString property = line.trimmed();
        if (property.startsWith(QLatin1String("/backdrop/")) && property.endsWith(suffix))
            backdrops << property.chopped(suffix.size());
    }
    // Thrown before the bitmap is written, since SetDesktopWallpaper calls this first.
    if (backdrops.isEmpty()) throw Error(NotSetMessage(QStringLiteral("XFCE lists no desktop backdrop to change.")));
    return backdrops;
}

// The integers xfconf stores as image-style; only a value outside the three enumerators falls
// through to the Centered number.
int XfceImageStyle(WallpaperStyle style) {
    switch (style) {
        case WallpaperStyle::Centered:
            return 1;
        case WallpaperStyle::Tiled:
            return 2;
        case WallpaperStyle::Stretched:
            return 3;
    }
    return 1;
}

// Each backdrop gets its picture and then its style. -n with -t int creates image-style when the
// property does not exist yet. A failure on a later backdrop leaves earlier ones already changed.
void SetThroughXfconf(const QStringList& backdrops, const QString& path, WallpaperStyle style) {
    const QStringList channel = {QStringLiteral("-c"), QStringLiteral("xfce4-desktop")};
    for (const QString& backdrop : backdrops) {
        const QString image = backdrop + QStringLiteral("/last-image");
        const QString styleKey = backdrop + QStringLiteral("/image-style");
        RunOrThrow(kXfconf, channel + QStringList{QStringLiteral("-p"), image, QStringLiteral("-s"), path}, image);
        RunOrThrow(
            kXfconf,
            channel + QStringList{QStringLiteral("-p"), styleKey, QStringLiteral("-n"), QStringLiteral("-t"),
                                  QStringLiteral("int"), QStringLiteral("-s"), QString::number(XfceImageStyle(style))},
            styleKey);
    }
}

// Plasma's image wallpaper fill modes.
int PlasmaFillMode(WallpaperStyle style) {
    switch (style) {
        case WallpaperStyle::Centered:
            return 6;  // pad
        case WallpaperStyle::Tiled:
            return 3;  // tile
        case WallpaperStyle::Stretched:
            return 0;  // stretch
    }
    // Reached only for a value outside the three enumerators.
    return 6;
}

// For every Plasma desktop, the script switches the wallpaper plugin to org.kde.image before
// writing Image and FillMode into that plugin's General group. %1 lands inside double quotes, and
// %2 is a bare number.
QString PlasmaScript(const QString& path, WallpaperStyle style) {
    // The URI is percent-encoded, so it holds no quote or backslash that could end the string.
    return QStringLiteral(
               "var all = desktops();"
               "for (var i = 0; i < all.length; i++) {"
               " var d = all[i];"
               " d.wallpaperPlugin = \"org.kde.image\";"
               " d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];"
               " d.writeConfig(\"Image\", \"%1\");"
               " d.writeConfig(\"FillMode\", %2);"
               "}")
        .arg(FileUri(path))
        .arg(PlasmaFillMode(style));
}

// dbus-send is preferred. qdbus is required only when dbus-send is missing, so the error then
// names qdbus.
QString PlasmaTool() {
    if (Commands().isAvailable(kDbusSend)) return kDbusSend;
    RequireTool(kQdbus, QStringLiteral("KDE Plasma"));
    return kQdbus;
}

void SetThroughPlasma(const QString& tool, const QString& path, WallpaperStyle style) {
    const QString script = PlasmaScript(path, style);
    const QString what = QStringLiteral("the Plasma wallpaper");
    // dbus-send needs the session bus named and the argument typed with "string:"; --print-reply
    // makes it wait for the call's answer. qdbus takes the script as a plain argument.
    if (tool == kDbusSend)
        RunOrThrow(kDbusSend,
                   {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                    QStringLiteral("--dest=org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                    QStringLiteral("org.kde.PlasmaShell.evaluateScript"), QStringLiteral("string:") + script},
                   what);
    else
        RunOrThrow(kQdbus,
                   {QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                    QStringLiteral("org.kde.PlasmaShell.evaluateScript"), script},
                   what);
}

// The per-user data folder may not exist yet on a first run, so it is created before saving.
void WriteBitmap(const QImage& image, const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw FileError(path, QStringLiteral("its folder could not be created"));
    imaging::SaveImageByExtension(image, path);
}

}  // namespace

// Parts are tried in order and unknown ones skipped: "ubuntu:GNOME" matches on "ubuntu",
// "X-Cinnamon" matches after lowering, and an empty value gives Unknown.
DesktopKind DesktopFromName(const QString& xdgCurrentDesktop) {
    for (const QString& part : xdgCurrentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed().toLower();
        if (name == QLatin1String("x-cinnamon") || name == QLatin1String("cinnamon")) return DesktopKind::Cinnamon;
        if (name == QLatin1String("mate")) return DesktopKind::Mate;
        if (name == QLatin1String("xfce")) return DesktopKind::Xfce;
        if (name == QLatin1String("kde")) return DesktopKind::KdePlasma;
        // Budgie, Unity and Pantheon keep the GNOME background keys.
        if (name == QLatin1String("gnome") || name == QLatin1String("gnome-classic") ||
            name == QLatin1String("gnome-flashback") || name == QLatin1String("budgie") ||
            name == QLatin1String("budgie-desktop") || name == QLatin1String("unity") ||
            name == QLatin1String("pantheon") || name == QLatin1String("ubuntu"))
            return DesktopKind::Gnome;
    }
    return DesktopKind::Unknown;
}

QString WallpaperFilePath() {
    // The same path every call, so each new wallpaper overwrites the previous bitmap.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QStringLiteral("Tolvane_Wallpaper.bmp"));
}

// gsettings picture-options values; Tiled maps to "wallpaper", not "tiled".
QString PictureOptionFor(WallpaperStyle style) {
    switch (style) {
        case WallpaperStyle::Centered:
            return QStringLiteral("centered");
        case WallpaperStyle::Tiled:
            return QStringLiteral("wallpaper");
        case WallpaperStyle::Stretched:
            return QStringLiteral("stretched");
    }
    return QStringLiteral("centered");
}

void SetDesktopWallpaper(const QImage& image, WallpaperStyle style) {
    // An unset variable reads as empty, which DesktopFromName maps to Unknown.
    const QString desktopName = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    const QString path = WallpaperFilePath();
    // Each branch asks the desktop first, so that a desktop we cannot set leaves no stray
    // bitmap behind.
    switch (const DesktopKind kind = DesktopFromName(desktopName)) {
        case DesktopKind::Gnome:
        case DesktopKind::Cinnamon:
        case DesktopKind::Mate: {
            const GsettingsDesktop desktop = GsettingsFor(kind);
            // Read before WriteBitmap: a missing gsettings or schema throws while nothing has been
            // written.
            const QStringList keys = GsettingsKeys(desktop);
            WriteBitmap(image, path);
            SetThroughGsettings(desktop, keys, path, style);
            return;
        }
        case DesktopKind::Xfce: {
            const QStringList backdrops = XfceBackdrops();
            WriteBitmap(image, path);
            SetThroughXfconf(backdrops, path, style);
            return;
        }
        case DesktopKind::KdePlasma: {
            const QString tool = PlasmaTool();
            WriteBitmap(image, path);
            SetThroughPlasma(tool, path, style);
            return;
        }
        case DesktopKind::Unknown:
            break;
    }
    // Reached only for Unknown; the message quotes the raw variable, or "unnamed" when it is
    // empty.
    throw Error(NotSetMessage(
        QStringLiteral("Tolvane can set the wallpaper of GNOME, Budgie, Cinnamon, MATE, XFCE and KDE Plasma, and this "
                       "desktop (%1) is none of them.")
            .arg(desktopName.isEmpty() ? QStringLiteral("unnamed") : desktopName)));
}

}  // namespace tolvane::platform

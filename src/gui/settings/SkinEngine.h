#pragma once
// The one skin engine of the program: it gives every window, present and future, the look of
// a skin file, or takes it back to the plain look. A skin file (.mskn) is a Qt style sheet
// with an optional palette section (see core/settings/SkinPalette.h and the user guide); the
// engine applies it to the whole application, so existing windows are restyled at once and
// windows created later come up styled. The plain look follows the desktop: dark when the
// desktop asks programs for a dark look, switching as it changes.

#include <QObject>
#include <QPalette>
#include <QString>

class QDBusConnection;

namespace tolvane::gui {

class DesktopColorScheme;

class SkinEngine : public QObject {
    Q_OBJECT

public:
    // Remembers the application's plain look (style, palette, style sheet) as it is now.
    explicit SkinEngine(QObject* parent = nullptr);
    // Gives the application its plain look back.
    ~SkinEngine() override;

    // The path last set; empty for the plain look.
    const QString& skinFile() const { return skinFile_; }

    // Loads `path` and applies it everywhere; an empty path gives the plain look. A skin that
    // cannot be applied (missing, too large, naming pictures it may not use) also gives the
    // plain look, while skinFile() still returns the path asked for; the result then says why,
    // for the user. Setting the path in effect again re-reads the file and restyles only when
    // its content changed.
    QString setSkinFile(const QString& path);
    // The plain look again, now. An owner that is being destroyed calls this while its windows
    // are still whole: restyling repolishes every widget of the application.
    void restorePlainLook();
    // Follows the desktop's colour scheme through `bus` (the session bus from the start).
    void watchDesktop(const QDBusConnection& bus);
    bool plainLookIsDark() const { return desktopDark_; }

signals:
    void skinChanged();

private:
    void applyPlainLook();
    void desktopChanged(bool prefersDark);
    void useSkinStyle(bool on);

    QString skinFile_;
    QString appliedSheet_;  // the style sheet in effect; empty for the plain look
    QString plainStyleName_;
    QString plainStyleSheet_;
    QPalette plainPalette_;
    bool onSkinStyle_ = false;
    bool desktopDark_ = false;
    DesktopColorScheme* desktop_ = nullptr;
};

}  // namespace tolvane::gui

#pragma once
// Whether the desktop asks programs for a dark look: the freedesktop appearance setting
// "color-scheme" that desktops publish through the settings portal (GNOME, KDE and others),
// read without blocking at start-up and followed as it changes. Without a session bus or a
// portal the desktop is taken to have no preference.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

namespace tolvane::gui {

class DesktopColorScheme : public QObject {
    Q_OBJECT

public:
    // Watches the desktop through `bus` (the session bus in the program).
    explicit DesktopColorScheme(const QDBusConnection& bus, QObject* parent = nullptr);

    bool prefersDark() const { return prefersDark_; }

signals:
    void changed(bool prefersDark);

public slots:
    // The portal's SettingChanged signal: group, key and the new value.
    void settingChanged(const QDBusMessage& signal);

private:
    void take(const QVariant& value);

    QDBusConnection bus_;
    bool prefersDark_ = false;
};

}  // namespace tolvane::gui

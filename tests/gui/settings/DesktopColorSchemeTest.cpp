// With no skin the program follows the desktop's colour scheme, as the settings portal
// publishes it: dark when asked, and switching while it runs. A private message bus with a
// stand-in portal plays the desktop.

#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QTest>

#include "gui/settings/DesktopColorScheme.h"
#include "gui/settings/SkinEngine.h"

namespace tolvane::test {

// The settings portal's part that programs read for the colour scheme.
class StandInPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    uint scheme = 1;  // prefers dark

public slots:
    // As the portal's older Read does, the value comes wrapped in a second variant.
    QDBusVariant Read(const QString& group, const QString& key) {
        if (group != "org.freedesktop.appearance" || key != "color-scheme") return {};
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
    }

    // The portal's signal that a setting changed.
    static void Announce(uint scheme) {
        QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/portal/desktop",
                                                         "org.freedesktop.portal.Settings", "SettingChanged");
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(scheme));
        QDBusConnection(QStringLiteral("stand-in-desktop")).send(signal);
    }
};

namespace {

class DesktopColorSchemeTest : public testing::Test {
protected:
    void SetUp() override {
        bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(bus_.waitForStarted());
        ASSERT_TRUE(bus_.waitForReadyRead(10000));
        const QString address = QString::fromUtf8(bus_.readLine()).trimmed();
        QDBusConnection desktop = QDBusConnection::connectToBus(address, "stand-in-desktop");
        ASSERT_TRUE(desktop.isConnected());
        ASSERT_TRUE(desktop.registerService("org.freedesktop.portal.Desktop"));
        ASSERT_TRUE(desktop.registerObject("/org/freedesktop/portal/desktop", &portal_,
                                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        program_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "program"));
        ASSERT_TRUE(program_->isConnected());
    }
    void TearDown() override {
        program_.reset();
        QDBusConnection::disconnectFromBus("program");
        QDBusConnection::disconnectFromBus("stand-in-desktop");
        bus_.terminate();
        bus_.waitForFinished();
    }
    static bool WindowIsDark() { return QApplication::palette().color(QPalette::Window).lightness() < 100; }

    QProcess bus_;
    StandInPortal portal_;
    std::unique_ptr<QDBusConnection> program_;
};

TEST_F(DesktopColorSchemeTest, ThePlainLookIsDarkOnADarkDesktopAndFollowsItsChanges) {
    ASSERT_FALSE(WindowIsDark());
    {
        gui::SkinEngine engine;
        engine.watchDesktop(*program_);
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.plainLookIsDark(); }, 5000));
        EXPECT_TRUE(WindowIsDark());

        StandInPortal::Announce(2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.plainLookIsDark(); }, 5000));
        EXPECT_FALSE(WindowIsDark());

        // A skin keeps its own colours whatever the desktop says.
        ASSERT_TRUE(engine.setSkinFile(QStringLiteral(TOLVANE_SOURCE_DIR "/skins/Blue.mskn")).isEmpty());
        StandInPortal::Announce(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.plainLookIsDark(); }, 5000));
        EXPECT_FALSE(WindowIsDark());
        engine.setSkinFile(QString());  // back to the plain look: dark now
        EXPECT_TRUE(WindowIsDark());
    }
    EXPECT_FALSE(WindowIsDark());  // the application's own palette once the engine is gone
}

TEST_F(DesktopColorSchemeTest, NoPortalMeansNoPreference) {
    gui::DesktopColorScheme scheme(QDBusConnection(QStringLiteral("not connected")));
    EXPECT_FALSE(scheme.prefersDark());
}

}  // namespace
}  // namespace tolvane::test

#include "DesktopColorSchemeTest.moc"

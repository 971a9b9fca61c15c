/*
 * Reports whether the desktop's freedesktop "color-scheme" setting asks for a dark look, starting
 * at false. The constructor subscribes to the portal's SettingChanged signal and sends one
 * asynchronous Read. The Read reply and any matching signal both pass through take(), which
 * unwraps nested D-Bus variants, treats only the value 1 as dark, and emits changed only when the
 * answer flips. Without a connected bus, nothing is subscribed or asked and the answer stays
 * false.
 */
#include "gui/settings/DesktopColorScheme.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace tolvane::gui {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
constexpr uint kPrefersDark = 1;  // 0: no preference, 2: prefers light

// The portal's older Read wraps the value in one variant more than ReadOne and the signal do.
QVariant Unwrapped(QVariant value) {
    while (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    // A variant Qt left marshalled as a QDBusArgument is opened by hand when it holds a variant,
    // then unwrapped again.
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::VariantType) {
            QDBusVariant inner;
            argument >> inner;
            return Unwrapped(inner.variant());
        }
    }
    return value;
}

}  // namespace

DesktopColorScheme::DesktopColorScheme(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
    if (!bus_.isConnected()) return;
    // The empty service name accepts the signal from any sender on the bus.
    bus_.connect(QString(), kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                 SLOT(settingChanged(QDBusMessage)));
    QDBusMessage read =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("Read"));
    read << kAppearance << kColorScheme;
    // Asked without waiting: a slow or missing portal never delays the window.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(read), this);
    // The watcher is a child of this object, so it is freed after the reply, or with the object if
    // that dies first.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (!reply.isError()) take(reply.value().variant());
        call->deleteLater();
    });
}

void DesktopColorScheme::settingChanged(const QDBusMessage& signal) {
    const QList<QVariant> arguments = signal.arguments();
    // Signals for other groups or keys, or with a different argument count, are ignored.
    if (arguments.size() == 3 && arguments[0].toString() == kAppearance && arguments[1].toString() == kColorScheme)
        take(arguments[2]);
}

void DesktopColorScheme::take(const QVariant& value) {
    bool isNumber = false;
    const uint scheme = Unwrapped(value).toUInt(&isNumber);
    // A Read reply of v(v(uint32 1)) unwraps to 1 and gives dark. A reply of 0 or 2, any other
    // number, or a non-number gives not dark.
    const bool dark = isNumber && scheme == kPrefersDark;
    // Since the answer starts at false, a first reply saying "not dark" emits nothing.
    if (dark == prefersDark_) return;
    prefersDark_ = dark;
    emit changed(dark);
}

}  // namespace tolvane::gui

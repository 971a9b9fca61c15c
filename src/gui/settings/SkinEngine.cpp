#include "gui/settings/SkinEngine.h"

#include <QApplication>
#include <QDBusConnection>
#include <QStyle>
#include <QStyleFactory>

#include "core/settings/SkinPalette.h"
#include "core/settings/SkinStyleSheet.h"
#include "gui/settings/DesktopColorScheme.h"

namespace tolvane::gui {

namespace {

// Skins are drawn over Fusion, which takes every colour from the palette, so a skin looks
// the same on every desktop.
const QString kSkinBaseStyle = QStringLiteral("Fusion");

// The plain look on a dark desktop: the style's own controls in dark colours, written as a
// skin's palette section so that one reader makes every palette.
const QString kPlainDarkPalette = QStringLiteral(R"(/* palette
   Window: #2b2d31
   WindowText: #e4e6ea
   Base: #1f2023
   AlternateBase: #26282c
   Text: #e4e6ea
   Button: #3a3d43
   ButtonText: #e4e6ea
   BrightText: #ffffff
   Light: #4f535a
   Midlight: #44474d
   Mid: #2f3136
   Dark: #1a1b1e
   Shadow: #0d0e10
   Highlight: #3f7fd0
   HighlightedText: #ffffff
   Link: #7fb2ff
   LinkVisited: #7fb2ff
   ToolTipBase: #3a3d43
   ToolTipText: #e4e6ea
   PlaceholderText: #80858f
   Disabled.ButtonText: #7a7f88
   Disabled.WindowText: #7a7f88
   Disabled.Text: #7a7f88
   Disabled.Base: #303236
   Disabled.Button: #303236
   Disabled.Highlight: #3f4248
   Disabled.HighlightedText: #7a7f88
*/)");

}  // namespace

SkinEngine::SkinEngine(QObject* parent)
    : QObject(parent),
      plainStyleName_(QApplication::style()->name()),
      plainStyleSheet_(qApp->styleSheet()),
      plainPalette_(QApplication::palette()) {
    watchDesktop(QDBusConnection::sessionBus());
}

void SkinEngine::watchDesktop(const QDBusConnection& bus) {
    delete desktop_;
    desktop_ = new DesktopColorScheme(bus, this);
    connect(desktop_, &DesktopColorScheme::changed, this, &SkinEngine::desktopChanged);
    desktopChanged(desktop_->prefersDark());
}

void SkinEngine::desktopChanged(bool prefersDark) {
    if (prefersDark == desktopDark_) return;
    desktopDark_ = prefersDark;
    if (appliedSheet_.isEmpty()) applyPlainLook();  // a skin keeps its own colours
}

SkinEngine::~SkinEngine() {
    restorePlainLook();
    desktopChanged(false);  // the application's own palette, as it was found
}

void SkinEngine::restorePlainLook() {
    if (appliedSheet_.isEmpty()) return;  // the plain look is in effect already
    skinFile_.clear();
    appliedSheet_.clear();
    applyPlainLook();
}

QString SkinEngine::setSkinFile(const QString& path) {
    const settings::SkinStyleSheet loaded = settings::LoadSkinStyleSheet(path);
    const QString& sheet = loaded.styleSheet;
    // Showing the Options dialog applies the saved skin again; restyling every window for an
    // unchanged file would only cost time.
    if (path == skinFile_ && sheet == appliedSheet_) return loaded.problem;
    skinFile_ = path;
    appliedSheet_ = sheet;
    if (sheet.isEmpty()) {
        applyPlainLook();
    } else {
        // The palette first: the style sheet is then resolved against the skin's colours.
        useSkinStyle(true);
        QApplication::setPalette(settings::ReadSkinPalette(sheet, plainPalette_).value_or(plainPalette_));
        qApp->setStyleSheet(sheet);
    }
    emit skinChanged();
    return loaded.problem;
}

void SkinEngine::useSkinStyle(bool on) {
    if (on == onSkinStyle_) return;
    onSkinStyle_ = on;
    if (plainStyleName_.compare(kSkinBaseStyle, Qt::CaseInsensitive) == 0)
        return;  // the plain look is drawn by the same style
    if (QStyle* style = QStyleFactory::create(on ? kSkinBaseStyle : plainStyleName_)) QApplication::setStyle(style);
}

void SkinEngine::applyPlainLook() {
    useSkinStyle(desktopDark_);
    QApplication::setPalette(desktopDark_
                                 ? settings::ReadSkinPalette(kPlainDarkPalette, plainPalette_).value_or(plainPalette_)
                                 : plainPalette_);
    qApp->setStyleSheet(plainStyleSheet_);
}

}  // namespace tolvane::gui

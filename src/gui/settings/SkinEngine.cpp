#include "gui/settings/SkinEngine.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "core/settings/SkinPalette.h"
#include "core/settings/SkinStyleSheet.h"

namespace tolvane::gui {

namespace {

// Skins are drawn over Fusion, which takes every colour from the palette, so a skin looks
// the same on every desktop.
const QString kSkinBaseStyle = QStringLiteral("Fusion");

}  // namespace

SkinEngine::SkinEngine(QObject* parent)
    : QObject(parent),
      plainStyleName_(QApplication::style()->name()),
      plainStyleSheet_(qApp->styleSheet()),
      plainPalette_(QApplication::palette()) {}

SkinEngine::~SkinEngine() { restorePlainLook(); }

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
    useSkinStyle(false);
    QApplication::setPalette(plainPalette_);
    qApp->setStyleSheet(plainStyleSheet_);
}

}  // namespace tolvane::gui

/*
 * Binds the Safety page's two check boxes to a SafetyOptions value: options() reads the boxes,
 * setOptions() sets them, and load() and save() pass that value to and from the named settings
 * file through IniFile.
 */
#include "gui/settings/SafetyOptionsPage.h"

#include <QCheckBox>

#include "core/settings/IniFile.h"
#include "ui_SafetyOptionsPage.h"

namespace tolvane::gui {

SafetyOptionsPage::SafetyOptionsPage(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SafetyOptionsPage>()) {
    ui_->setupUi(this);
    // Empty braces give a default-constructed SafetyOptions, so the boxes show its defaults until
    // load() is called.
    setOptions({});
}

SafetyOptionsPage::~SafetyOptionsPage() = default;

void SafetyOptionsPage::load(const QString& settingsFile) {
    setOptions(settings::LoadSafetyOptions(settings::IniFile(settingsFile)));
}

void SafetyOptionsPage::save(const QString& settingsFile) const {
    settings::IniFile file(settingsFile);
    settings::SaveSafetyOptions(file, options());
}

settings::SafetyOptions SafetyOptionsPage::options() const {
    return {ui_->chkVerify->isChecked(), ui_->chkKeepInTrash->isChecked()};
}

void SafetyOptionsPage::setOptions(const settings::SafetyOptions& options) {
    ui_->chkVerify->setChecked(options.verify);
    ui_->chkKeepInTrash->setChecked(options.keepReplacedInTrash);
}

}  // namespace tolvane::gui

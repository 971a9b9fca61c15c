#include "gui/settings/SafetyOptionsPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/settings/IniFile.h"

namespace tolvane::gui {

namespace {

// A box with a line under it that says what it costs or gives.
QCheckBox* OptionWithNote(QWidget* page, QVBoxLayout* layout, const char* name, const QString& caption,
                          const QString& note) {
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleDescription(note);
    auto* label = new QLabel(note, page);
    label->setWordWrap(true);
    label->setContentsMargins(22, 0, 0, 0);
    label->setBuddy(box);
    layout->addWidget(box);
    layout->addWidget(label);
    layout->addSpacing(8);
    return box;
}

}  // namespace

SafetyOptionsPage::SafetyOptionsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tbsSafety"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    verify_ = OptionWithNote(this, layout, "chkVerify", QStringLiteral("&Verify written files"),
                             QStringLiteral("Every file a run writes is read back before it replaces anything; "
                                            "a file that does not read back fails and its target stays as it was. "
                                            "Runs take longer."));
    keepInTrash_ =
        OptionWithNote(this, layout, "chkKeepInTrash", QStringLiteral("Keep replaced files in the &Trash"),
                       QStringLiteral("A file that a run overwrites goes to the desktop Trash first, so that "
                                      "Undo last run in the Action menu can put it back."));
    layout->addStretch(1);
    setOptions({});
}

void SafetyOptionsPage::load(const QString& settingsFile) {
    setOptions(settings::LoadSafetyOptions(settings::IniFile(settingsFile)));
}

void SafetyOptionsPage::save(const QString& settingsFile) const {
    settings::IniFile file(settingsFile);
    settings::SaveSafetyOptions(file, options());
}

settings::SafetyOptions SafetyOptionsPage::options() const { return {verify_->isChecked(), keepInTrash_->isChecked()}; }

void SafetyOptionsPage::setOptions(const settings::SafetyOptions& options) {
    verify_->setChecked(options.verify);
    keepInTrash_->setChecked(options.keepReplacedInTrash);
}

}  // namespace tolvane::gui

/*
 * Builds a tool button whose menu opens at once and runs preset commands against the settings
 * preset store, asking the user through the dialog service before each change. The window supplies
 * two callbacks: current_ yields the preset to save, and load_ receives a preset read back. The
 * Load submenu is rebuilt from the stored names every time the menu is about to show, so it
 * reflects saves, renames and deletes made since. Store calls run inside attempt, which turns a
 * thrown Error into an error dialog and a false result.
 */
#include "gui/advanced/PresetsButton.h"

#include <QMenu>

#include "core/common/Error.h"
#include "core/settings/PresetStore.h"
#include "gui/common/DialogService.h"

namespace tolvane::gui {

namespace {

const QStringList kPresetFilters{QStringLiteral("Presets (*.ini)"), QStringLiteral("All files (*)")};

}  // namespace

PresetsButton::PresetsButton(QWidget* parent, std::function<settings::Preset()> current,
                             std::function<void(const settings::Preset&)> load)
    : QToolButton(parent), current_(std::move(current)), load_(std::move(load)) {
    setObjectName(QStringLiteral("btnPresets"));
    setText(QStringLiteral("Presets"));
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuPresets"));
    // Adds an action bound to a member slot and gives it an object name, by which the action can
    // be found.
    const auto add = [&](const char* name, const QString& text, void (PresetsButton::*slot)()) {
        QAction* action = menu->addAction(text, this, slot);
        action->setObjectName(QLatin1String(name));
    };
    add("actPresetSaveAs", QStringLiteral("&Save as..."), &PresetsButton::saveAs);
    // The Load submenu sits second, between Save as and Rename; its entries are filled in by
    // refreshLoadMenu.
    loadMenu_ = menu->addMenu(QStringLiteral("&Load"));
    loadMenu_->setObjectName(QStringLiteral("mnuPresetLoad"));
    add("actPresetRename", QStringLiteral("&Rename..."), &PresetsButton::rename);
    add("actPresetDelete", QStringLiteral("&Delete..."), &PresetsButton::remove);
    menu->addSeparator();
    add("actPresetExport", QStringLiteral("&Export..."), &PresetsButton::exportPreset);
    add("actPresetImport", QStringLiteral("&Import..."), &PresetsButton::importPreset);
    // aboutToShow fires before every opening, so the Load list is read from the store each time.
    connect(menu, &QMenu::aboutToShow, this, &PresetsButton::refreshLoadMenu);
    setMenu(menu);
}

void PresetsButton::refreshLoadMenu() {
    // The old entries go first; their lambdas captured names that may have been renamed or deleted
    // since.
    loadMenu_->clear();
    const QStringList names = settings::PresetNames();
    for (const QString& name : names) {
        // The name as written: an ampersand in it is no access key.
        QString shown = name;
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The lambda keeps the unescaped name, so the store gets the name as written, not the
        // doubled ampersands.
        loadMenu_->addAction(shown, this, [this, name] { loadNamed(name); });
    }
    // With no stored preset the submenu is greyed out instead of opening empty.
    loadMenu_->setEnabled(!names.isEmpty());
}

bool PresetsButton::attempt(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const Error& e) {
        Dialogs().error(window(), e.message());
        return false;
    }
}

void PresetsButton::saveAs() {
    const std::optional<QString> name =
        Dialogs().askText(window(), QStringLiteral("Save Preset"), QStringLiteral("Preset name:"), QString());
    // An empty optional means the user cancelled the text dialog.
    if (!name) return;
    // A refused name is reported as information, not as an error, and nothing is saved.
    if (const std::optional<QString> refusal = settings::PresetNameRefusal(*name)) {
        Dialogs().information(window(), *refusal, QStringLiteral("Information"));
        return;
    }
    // Replacing an existing preset needs confirmation; declining leaves the store untouched.
    if (settings::PresetExists(*name) &&
        !Dialogs().question(window(), QStringLiteral("Replace the preset \"%1\"?").arg(*name),
                            QStringLiteral("Confirm")))
        return;
    // The settings are taken only after every question is answered, so they are the ones shown at
    // that moment.
    const settings::Preset preset = current_();
    attempt([&] { settings::SavePreset(*name, preset); });
}

void PresetsButton::loadNamed(const QString& name) {
    settings::Preset preset;
    // load_ is called only when LoadPreset did not throw, so the window never receives the
    // default-constructed preset.
    if (attempt([&] { preset = settings::LoadPreset(name); })) load_(preset);
}

QString PresetsButton::choosePreset(const QString& caption) {
    const QStringList names = settings::PresetNames();
    if (names.isEmpty()) {
        Dialogs().information(window(), QStringLiteral("There is no preset yet."), QStringLiteral("Information"));
        return {};
    }
    // Cancelling the chooser gives an empty string, which every caller treats like having no
    // preset.
    return Dialogs().chooseItem(window(), caption, QStringLiteral("Preset:"), names).value_or(QString());
}

void PresetsButton::rename() {
    const QString from = choosePreset(QStringLiteral("Rename Preset"));
    if (from.isEmpty()) return;
    const std::optional<QString> to =
        Dialogs().askText(window(), QStringLiteral("Rename Preset"), QStringLiteral("New name:"), from);
    // Renaming to the same name is skipped; a new name that is taken or refused is left to
    // RenamePreset, whose Error attempt shows.
    if (!to || *to == from) return;
    attempt([&] { settings::RenamePreset(from, *to); });
}

void PresetsButton::remove() {
    const QString name = choosePreset(QStringLiteral("Delete Preset"));
    if (name.isEmpty()) return;
    if (!Dialogs().question(window(), QStringLiteral("Delete the preset \"%1\"?").arg(name), QStringLiteral("Confirm")))
        return;
    attempt([&] { settings::DeletePreset(name); });
}

void PresetsButton::exportPreset() {
    const QString name = choosePreset(QStringLiteral("Export Preset"));
    if (name.isEmpty()) return;
    const QString file =
        Dialogs().saveFile(window(), QStringLiteral("Export Preset"), name + QStringLiteral(".ini"), kPresetFilters);
    if (file.isEmpty()) return;
    attempt([&] { settings::ExportPreset(name, file); });
}

void PresetsButton::importPreset() {
    const QString file = Dialogs().openFile(window(), QStringLiteral("Import Preset"), kPresetFilters);
    if (file.isEmpty()) return;
    // A name already taken, or one that cannot name a preset, is asked for again.
    QString name = settings::PresetNameFromFile(file);
    // Only one new name is asked for: a reply that is again taken or refused is passed to
    // ImportPreset as it is.
    if (settings::PresetExists(name) || settings::PresetNameRefusal(name)) {
        const QString why = settings::PresetExists(name)
                                ? QStringLiteral("A preset called \"%1\" exists already.").arg(name)
                                : *settings::PresetNameRefusal(name);
        const std::optional<QString> chosen =
            Dialogs().askText(window(), QStringLiteral("Import Preset"), why + QStringLiteral("\nImport it as:"), name);
        if (!chosen) return;
        name = *chosen;
    }
    attempt([&] { settings::ImportPreset(file, name); });
}

}  // namespace tolvane::gui

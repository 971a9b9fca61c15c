#pragma once
// The advanced window's "Presets" button: a menu that saves the window's settings under a
// name, loads a saved set back into the window, and renames, deletes, exports and imports
// presets. It only asks (through the dialog service) and calls the preset store; the
// window gives it the settings it shows and takes the ones loaded.

#include <QToolButton>
#include <functional>

#include "core/settings/Preset.h"

class QMenu;

namespace tolvane::gui {

class PresetsButton : public QToolButton {
    Q_OBJECT

public:
    PresetsButton(QWidget* parent, std::function<settings::Preset()> current,
                  std::function<void(const settings::Preset&)> load);

    // The menu's commands, for the window's keyboard and for tests.
    void saveAs();
    void loadNamed(const QString& name);
    void rename();
    void remove();
    void exportPreset();
    void importPreset();

private:
    void refreshLoadMenu();
    // A preset chosen from the stored ones; empty when there is none or the user cancels.
    QString choosePreset(const QString& caption);
    // Runs `action`, showing a refusal from the store as an error.
    bool attempt(const std::function<void()>& action);

    std::function<settings::Preset()> current_;
    std::function<void(const settings::Preset&)> load_;
    QMenu* loadMenu_ = nullptr;
};

}  // namespace tolvane::gui

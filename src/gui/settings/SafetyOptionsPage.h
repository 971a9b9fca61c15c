#pragma once
// The Options dialog's "Safety" page: whether the windows' runs read every written file back
// before it replaces anything, and whether a file a run replaces is kept in the desktop Trash
// so that "Undo last run" can put it back. Bound to section Safety of Option.ini.

#include <QWidget>
#include <memory>

#include "core/settings/SafetySettings.h"

namespace tolvane::gui {

namespace Ui {
class SafetyOptionsPage;
}

class SafetyOptionsPage : public QWidget {
    Q_OBJECT

public:
    explicit SafetyOptionsPage(QWidget* parent = nullptr);
    ~SafetyOptionsPage() override;

    // The boxes from the settings file, and back. save() throws SettingsWriteError.
    void load(const QString& settingsFile);
    void save(const QString& settingsFile) const;

    settings::SafetyOptions options() const;
    void setOptions(const settings::SafetyOptions& options);

private:
    std::unique_ptr<Ui::SafetyOptionsPage> ui_;
};

}  // namespace tolvane::gui

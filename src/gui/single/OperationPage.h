#pragma once
// One settings page of the single-mode window. Pages restore and store their part of the
// remembered operation settings; the window decides when.

#include <QWidget>

#include "core/settings/Preferences.h"

namespace tolvane::gui {

class OperationPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Restoring selects what the settings say and nothing else: no change handler that
    // would select a mode or redraw a preview runs.
    virtual void loadPreferences(const settings::OperationPreferences&) {}
    virtual void storePreferences(settings::OperationPreferences&) const {}
};

}  // namespace tolvane::gui

#pragma once
// One settings page of the single-mode window, also a group of the advanced window. Pages
// restore and store their part of the remembered operation settings; the window decides
// when.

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

signals:
    // A parameter changed by a user's edit or click (not by restoring): a preview that
    // shows this page's work is out of date.
    void parametersChanged();
};

// Whether a page draws its own preview (the single-mode window) or another window shows
// one preview for several pages (the advanced window).
enum class PagePreview { Own, None };

}  // namespace tolvane::gui

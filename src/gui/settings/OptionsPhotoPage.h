#pragma once
// The Options dialog's "Photo" page: every photo option of section Photo, as one page.

#include <QLayout>

#include "gui/common/PhotoOptionsPanel.h"

namespace tolvane::gui {

class OptionsPhotoPage : public PhotoOptionsPanel {
public:
    explicit OptionsPhotoPage(QWidget* parent = nullptr) : PhotoOptionsPanel(Part::Everything, parent) {
        layout()->setContentsMargins(10, 10, 10, 10);
    }
};

}  // namespace tolvane::gui

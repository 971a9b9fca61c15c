#pragma once
// The drop-down list of the 27 output formats (`cmbOutFormat`), first entry selected.

class QComboBox;
class QWidget;

namespace tolvane::gui {

QComboBox* MakeOutputFormatList(QWidget* parent);

}  // namespace tolvane::gui

#pragma once
// The drop-down list of the output formats (`cmbOutFormat`), laid out as OutputFormats.h
// describes, first entry selected.

class QComboBox;
class QWidget;

namespace tolvane::gui {

QComboBox* MakeOutputFormatList(QWidget* parent);

}  // namespace tolvane::gui

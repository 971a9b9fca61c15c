#include "gui/app/StatusPanels.h"

#include <QHBoxLayout>

namespace tolvane::gui {

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent), progress_(new QProgressBar) {
    setObjectName(QStringLiteral("stbInfo"));
    setFixedHeight(22);
    setSizeGripEnabled(false);
    constexpr int widths[kPanelCount] = {300, 90, 90, 230, 100, 120, 22};
    for (int panel = 0; panel < kPanelCount; ++panel) {
        if (panel == kProgressPanel) {
            progress_->setObjectName(QStringLiteral("pgbThumb"));
            progress_->setRange(0, 100);
            progress_->setValue(0);
            progress_->setTextVisible(false);
            progress_->setFixedSize(widths[panel], 16);
            addWidget(progress_);
            continue;
        }
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("stbInfoPanel%1").arg(panel));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setFixedWidth(widths[panel]);
        label->setTextFormat(Qt::PlainText);
        labels_[static_cast<size_t>(panel)] = label;
        addWidget(label);
    }
}

QString StatusPanels::panelText(int panel) const {
    if (panel < 0 || panel >= kPanelCount || !labels_[static_cast<size_t>(panel)])
        return {};
    return labels_[static_cast<size_t>(panel)]->text();
}

void StatusPanels::setPanelText(int panel, const QString& text) {
    if (panel < 0 || panel >= kPanelCount || !labels_[static_cast<size_t>(panel)])
        return;
    QLabel* label = labels_[static_cast<size_t>(panel)];
    label->setText(text);
    label->setToolTip(text);
}

}  // namespace tolvane::gui

/*
 * Lays out a status bar as one strip of fixed-width panels side by side, with one slot holding the
 * progress bar and the others plain-text labels. placePanels sets each panel's x position from the
 * running total of the widths, and it runs again on every resize. Text set in a panel is also its
 * tooltip.
 */
#include "gui/app/StatusPanels.h"

#include <QHBoxLayout>

#include "gui/app/SizeTexts.h"

namespace tolvane::gui {

namespace {

// The width of each panel slot in turn, the gap after it included.
constexpr int kWidths[StatusPanels::kPanelCount] = {300, 90, 90, 230, 100, 120, 22};

}  // namespace

StatusPanels::StatusPanels(QWidget* parent)
    : QStatusBar(parent), strip_(new QWidget(this)), progress_(new QProgressBar(strip_)) {
    setObjectName(QStringLiteral("stbInfo"));
    setFixedHeight(22);
    setSizeGripEnabled(false);
    // The panels keep their widths even when they add up to more than the window is wide;
    // the last ones are then cut off instead of widening the window.
    strip_->setMinimumWidth(0);
    // The Ignored policy lets the strip be narrower than its panels, so the bar does not force the
    // window wider.
    strip_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    strip_->setFixedHeight(20);
    addWidget(strip_, 1);
    for (int panel = 0; panel < kPanelCount; ++panel) {
        if (panel == kProgressPanel) {
            progress_->setObjectName(QStringLiteral("pgbThumb"));
            progress_->setRange(0, 100);
            progress_->setValue(0);
            progress_->setTextVisible(false);
            continue;
        }
        auto* label = new QLabel(strip_);
        label->setObjectName(QStringLiteral("stbInfoPanel%1").arg(panel));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        // The progress slot gets no label, so its entry in labels_ stays null.
        labels_[static_cast<size_t>(panel)] = label;
    }
    placePanels();
}

void StatusPanels::placePanels() {
    int left = 0;
    for (int panel = 0; panel < kPanelCount; ++panel) {
        QWidget* widget =
            panel == kProgressPanel ? static_cast<QWidget*>(progress_) : labels_[static_cast<size_t>(panel)];
        // Each widget is 2 px narrower than its slot: panel 0 spans x 0 to 298 and panel 1 starts
        // at x 300. The bar sits 2 px lower and is 16 px tall.
        widget->setGeometry(left, panel == kProgressPanel ? 2 : 0, kWidths[panel] - 2,
                            panel == kProgressPanel ? 16 : 20);
        left += kWidths[panel];
    }
}

void StatusPanels::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    placePanels();
}

QString StatusPanels::panelText(Panel panel) const {
    // Out-of-range panels and the progress slot, which has no label, give an empty text.
    if (panel < 0 || panel >= kPanelCount || !labels_[static_cast<size_t>(panel)]) return {};
    return labels_[static_cast<size_t>(panel)]->text();
}

void StatusPanels::setPanelText(Panel panel, const QString& text) {
    if (panel < 0 || panel >= kPanelCount || !labels_[static_cast<size_t>(panel)]) return;
    QLabel* label = labels_[static_cast<size_t>(panel)];
    label->setText(text);
    // The tooltip repeats the text so that a panel cut off at the window's edge can still be read.
    label->setToolTip(text);
}

void StatusPanels::showProgress(std::int64_t index, std::int64_t count) {
    progress_->setValue(ProgressPosition(index, count));
}

void StatusPanels::showTaskListCount(int count) {
    setPanelText(TaskListCount, QStringLiteral("Task List:%1").arg(count));
}

}  // namespace tolvane::gui

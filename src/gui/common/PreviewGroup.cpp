/*
 * Builds a page's Preview group and wires it together. The four zoom buttons drive the PreviewView
 * directly; render hands a file and its effect to the renderer, whose rendered signal puts the
 * finished picture into the view. Ticking the box by hand emits tickedOn so the page can request a
 * redraw; the group itself starts no render.
 */
#include "gui/common/PreviewGroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QToolButton>

#include "gui/common/Controls.h"
#include "gui/common/PreviewRenderer.h"
#include "gui/common/PreviewView.h"

namespace tolvane::gui {

namespace {

// A zoom button is a small button of fixed size, so the grid does not stretch it.
QToolButton* ZoomButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    QToolButton* button = MakeSmallButton(parent, name, text, hint);
    // At least this small size; a skin's padding may ask for more.
    button->setMinimumSize(24, 22);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

}  // namespace

PreviewGroup::PreviewGroup(const Names& names, QWidget* parent)
    : QGroupBox(QStringLiteral("Preview"), parent), renderer_(new PreviewRenderer(this)) {
    view_ = new PreviewView(this);
    view_->setObjectName(QLatin1String(names.view));
    view_->setAccessibleName(QStringLiteral("Preview picture"));
    check_ = new QCheckBox(QStringLiteral("Preview"), this);
    check_->setObjectName(QLatin1String(names.check));
    auto* zoomIn = ZoomButton(this, names.zoomIn, QStringLiteral("+"), QStringLiteral("Zoom In"));
    auto* zoomOut = ZoomButton(this, names.zoomOut, QStringLiteral("-"), QStringLiteral("Zoom Out"));
    auto* actualSize = ZoomButton(this, names.actualSize, QStringLiteral("1:1"), QStringLiteral("Actual Size"));
    auto* fit = ZoomButton(this, names.fit, QStringLiteral("Fit"), QStringLiteral("Fit in the Box"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 6);
    // The view spans all six columns and row 0 takes the spare height; column 1 stays empty and
    // stretches, pushing the zoom buttons to the right, away from the box.
    grid->addWidget(view_, 0, 0, 1, 6);
    grid->addWidget(check_, 1, 0);
    grid->setColumnStretch(1, 1);
    grid->addWidget(zoomIn, 1, 2);
    grid->addWidget(zoomOut, 1, 3);
    grid->addWidget(actualSize, 1, 4);
    grid->addWidget(fit, 1, 5);
    grid->setRowStretch(0, 1);

    connect(zoomIn, &QToolButton::clicked, view_, &PreviewView::zoomIn);
    connect(zoomOut, &QToolButton::clicked, view_, &PreviewView::zoomOut);
    connect(actualSize, &QToolButton::clicked, view_, &PreviewView::showActualSize);
    connect(fit, &QToolButton::clicked, view_, &PreviewView::fitToBox);
    // clicked fires on the user's clicks but not on setChecked, so setTicked never emits tickedOn,
    // and unticking emits nothing.
    connect(check_, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked) emit tickedOn();
    });
    connect(renderer_, &PreviewRenderer::rendered, view_, &PreviewView::setImage);
}

bool PreviewGroup::isTicked() const { return check_->isChecked(); }

void PreviewGroup::setTicked(bool ticked) { check_->setChecked(ticked); }

// The effect is moved into the renderer; the group keeps no copy of it.
void PreviewGroup::render(const QString& file, batch::ImageWork effect) { renderer_->render(file, std::move(effect)); }

}  // namespace tolvane::gui

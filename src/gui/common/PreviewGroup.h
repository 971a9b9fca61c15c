#pragma once
// The "Preview" group of an operation page: the picture view, the "Preview" box, the two
// zoom buttons and the 1:1 and fit buttons, with a renderer that computes the picture off the window's thread.

#include <QGroupBox>

#include "core/batch/RunPlan.h"

class QCheckBox;

namespace tolvane::gui {

class PreviewRenderer;
class PreviewView;

class PreviewGroup : public QGroupBox {
    Q_OBJECT

public:
    struct Names {
        const char* view;
        const char* check;
        const char* zoomIn;
        const char* zoomOut;
        const char* actualSize = "btnZoomActualSize";
        const char* fit = "btnZoomFit";
    };
    PreviewGroup(const Names& names, QWidget* parent = nullptr);

    bool isTicked() const;
    void setTicked(bool ticked);
    PreviewView* view() const { return view_; }
    PreviewRenderer* renderer() const { return renderer_; }

    // Shows `file` with `effect` applied, computed on a worker.
    void render(const QString& file, batch::ImageWork effect);

signals:
    // The box was ticked: the page should redraw.
    void tickedOn();

private:
    PreviewView* view_ = nullptr;
    QCheckBox* check_ = nullptr;
    PreviewRenderer* renderer_ = nullptr;
};

}  // namespace tolvane::gui

#pragma once
// The zoom buttons of the previews: 5 percentage points per click.

namespace tolvane::imaging::ops {

// `current` + 5 for zoom in, - 5 for zoom out; a result of 0 or less is ignored and
// `current` comes back. Works on fitted zooms with fractions (37.5 gives 42.5).
inline double NextZoom(double current, bool zoomIn) {
    const double next = zoomIn ? current + 5.0 : current - 5.0;
    return next > 0.0 ? next : current;
}

}  // namespace tolvane::imaging::ops

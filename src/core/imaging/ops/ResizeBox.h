#pragma once
// The box modes of resizing: fit within a box, make the long or the short side a length,
// fill a box and cut off what overflows. They keep the aspect ratio, never enlarge unless
// asked to, and refuse a box or a side below 1 pixel instead of guessing what it means.

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <span>

#include "core/imaging/ops/Resize.h"

namespace tolvane::imaging::ops {

bool IsBoxMode(ResizeMode mode);

// The box modes by the name the settings file and the command line use.
struct BoxModeName {
    ResizeMode mode;
    const char* name;
};
inline constexpr BoxModeName kBoxModeNames[] = {
    {ResizeMode::Fit, "fit"},
    {ResizeMode::LongSide, "long"},
    {ResizeMode::ShortSide, "short"},
    {ResizeMode::Fill, "fill"},
};
// The mode of a name in any letter case; nullopt for another (an empty name is none).
std::optional<ResizeMode> BoxModeFromName(const QString& name);
QString NameOf(ResizeMode boxMode);

// Why a run cannot resize with `params` (a box or a side below 1 pixel), fit to show a user;
// nullopt when it can. The WidthHeight and Percentage modes are never refused.
std::optional<QString> ResizeRefusal(const ResizeParams& params);

// The size a box mode scales a `source`-sized image to (for Fill, the size that covers the
// box), at least 1 x 1; the source's own size when shrinking only would otherwise enlarge.
// Throws tolvane::Error for a refused request.
QSize BoxTarget(QSize source, const ResizeParams& params);

// The part of a `scaled`-sized image that Fill keeps: the box about the centre (odd leftovers
// put the extra pixel on the right and at the bottom), no larger than the image. The whole
// image for the other modes.
QRect FillCut(QSize scaled, const ResizeParams& params);

}  // namespace tolvane::imaging::ops

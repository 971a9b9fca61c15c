#include "core/imaging/codecs/jpeg/CmykToRgb.h"

#include <lcms2.h>

#include <algorithm>

namespace tolvane::imaging {

namespace {

// Without a profile: each ink takes its share of the light away.
void InkFormulaRow(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

// A transform from `profile` (when it is a valid CMYK profile) into sRGB, or null.
cmsHTRANSFORM MakeTransform(std::span<const std::uint8_t> profile, bool inverted) {
    if (profile.empty()) return nullptr;
    cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    if (source == nullptr) return nullptr;
    cmsHTRANSFORM transform = nullptr;
    if (cmsGetColorSpace(source) == cmsSigCmykData) {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        // Perceptual: a print gamut mapped as a whole onto the screen's, the usual choice for
        // photos. Inverted storage is LittleCMS's "flavour" bit, not a second pass.
        transform = cmsCreateTransform(source, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb, TYPE_BGR_8,
                                       INTENT_PERCEPTUAL, 0);
        cmsCloseProfile(srgb);
    }
    cmsCloseProfile(source);
    return transform;
}

}  // namespace

CmykToRgb::~CmykToRgb() { release(); }

void CmykToRgb::release() {
    if (transform_) cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
    transform_ = nullptr;
}

void CmykToRgb::prepare(std::span<const std::uint8_t> profile, bool inverted) {
    const bool sameProfile = inverted == inverted_ && profile.size() == profile_.size() &&
                             std::equal(profile.begin(), profile.end(), profile_.begin());
    if (sameProfile && (transform_ || profileUnusable_ || profile.empty())) return;
    release();
    profile_.assign(profile.begin(), profile.end());
    inverted_ = inverted;
    transform_ = MakeTransform(profile, inverted);
    profileUnusable_ = !profile.empty() && transform_ == nullptr;
}

void CmykToRgb::convertRow(const std::uint8_t* cmyk, std::uint8_t* bgr, int width) const {
    if (transform_)
        cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), cmyk, bgr, static_cast<cmsUInt32Number>(width));
    else
        InkFormulaRow(cmyk, bgr, width, inverted_);
}

}  // namespace tolvane::imaging

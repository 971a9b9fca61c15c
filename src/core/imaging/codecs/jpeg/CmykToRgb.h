#pragma once
// Turns a JPEG's CMYK rows into 24-bit BGR. With an embedded CMYK profile the colours go
// through it into sRGB with LittleCMS, so a print file looks on screen as its maker meant;
// without one (or with a profile that cannot serve) a plain ink formula is used.

#include <cstdint>
#include <span>
#include <vector>

namespace tolvane::imaging {

class CmykToRgb {
public:
    CmykToRgb() = default;
    ~CmykToRgb();
    CmykToRgb(const CmykToRgb&) = delete;
    CmykToRgb& operator=(const CmykToRgb&) = delete;

    // Sets up the conversion for the next image. `inverted`: the file stores ink inverted
    // (0 = full ink), as Adobe's applications do. `profile` may be empty. A transform made
    // for the same profile bytes and storage is kept, since a batch often shares one profile.
    void prepare(std::span<const std::uint8_t> profile, bool inverted);

    // True when the rows come out in sRGB through the file's profile.
    bool throughProfile() const { return transform_ != nullptr; }

    // Converts one row of `width` CMYK pixels. Plain code only: it runs under libjpeg's
    // jump point.
    void convertRow(const std::uint8_t* cmyk, std::uint8_t* bgr, int width) const;

private:
    void release();

    void* transform_ = nullptr;          // cmsHTRANSFORM, kept out of this header
    std::vector<std::uint8_t> profile_;  // the bytes transform_ was made from
    bool inverted_ = false;
    // The last profile could not serve: its bytes are in profile_ so it is not tried again.
    bool profileUnusable_ = false;
};

}  // namespace tolvane::imaging

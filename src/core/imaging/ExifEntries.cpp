#include "core/imaging/ExifEntries.h"

#include <string>

namespace tolvane::imaging {

namespace {

enum class ValueKind { Integer, Rational, Text, Real, Bytes };

ValueKind KindOf(Exiv2::TypeId type) {
    switch (type) {
        case Exiv2::unsignedRational:
        case Exiv2::signedRational:
            return ValueKind::Rational;
        case Exiv2::asciiString:
            return ValueKind::Text;
        case Exiv2::tiffFloat:
        case Exiv2::tiffDouble:
            return ValueKind::Real;
        case Exiv2::unsignedByte:
        case Exiv2::signedByte:
        case Exiv2::undefined:
            return ValueKind::Bytes;
        default:
            return ValueKind::Integer;
    }
}

// The types a classic TIFF directory may hold: BYTE (1) to IFD (13).
bool IsTiffType(Exiv2::TypeId type) { return type >= Exiv2::unsignedByte && type <= Exiv2::tiffIfd; }

// A tag of the standard directories, as Exiv2 describes it; makers' notes keep their own
// rules and are left to Exiv2.
const Exiv2::TagInfo* KnownTag(const Exiv2::Exifdatum& entry) {
    const std::string group = entry.groupName();
    if (group != "Image" && group != "Photo" && group != "GPSInfo" && group != "Iop" && group != "Thumbnail")
        return nullptr;
    const Exiv2::TagInfo* list = Exiv2::ExifTags::tagList(group);
    if (!list) return nullptr;
    for (; list->tag_ != 0xFFFF; ++list)
        if (list->tag_ == entry.tag()) return list;
    return nullptr;
}

}  // namespace

bool IsWellFormedEntry(const Exiv2::Exifdatum& entry) {
    const Exiv2::TypeId type = entry.typeId();
    if (!IsTiffType(type) || entry.count() == 0) return false;
    if (entry.size() != entry.count() * static_cast<long>(Exiv2::TypeInfo::typeSize(type))) return false;
    const Exiv2::TagInfo* known = KnownTag(entry);
    if (!known) return true;
    const ValueKind declared = KindOf(known->typeId_);
    // Bytes and undefined values may hold anything; otherwise the kind must agree.
    if (declared != ValueKind::Bytes && KindOf(type) != ValueKind::Bytes && KindOf(type) != declared) return false;
    return known->count_ <= 0 || declared == ValueKind::Text || entry.count() == long(known->count_);
}

void DropMalformedEntries(Exiv2::ExifData& exif) {
    for (auto entry = exif.begin(); entry != exif.end();)
        entry = IsWellFormedEntry(*entry) ? std::next(entry) : exif.erase(entry);
}

}  // namespace tolvane::imaging

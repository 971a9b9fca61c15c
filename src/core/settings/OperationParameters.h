#pragma once
// Every operation parameter described once: the windows' field that holds it, the command
// line's option, the key that remembers it (section Preference), its type, its range, its
// default and one line of help. The windows make their number fields from it, the command
// line its options, their checks and their --help text, and the remembered settings their
// keys and defaults; a new parameter is one more line here (and its place in a table below).

#include <QString>
#include <span>

namespace tolvane::settings {

enum class ParameterType { Integer, Number, Flag, Text };

struct OperationParameter {
    const char* field;        // objectName of the windows' control; nullptr when no window shows it
    const char* cliOption;    // option without dashes (the process command puts its step first); nullptr: none
    const char* settingsKey;  // key in section Preference; nullptr: not remembered
    ParameterType type;
    int minimum;  // Integer and Number: the range both the field and the option keep to
    int maximum;
    const char* defaultText;  // as the settings file stores it ("12", "1", ".bmp")
    const char* valueName;    // the option's value in --help ("PT"); nullptr for a flag
    const char* help;         // one line of --help; the range and the default are added to it

    QString defaultValue() const { return QString::fromLatin1(defaultText); }
    int defaultInteger() const { return defaultValue().toInt(); }
    bool defaultFlag() const { return defaultValue() == QLatin1String("1"); }
    // Whether the range is one a user meets (a field "without limits" still has one).
    bool limited() const;
    // The help line with its range and default: "the size in points, 1 to 99 (default 12)".
    QString helpText() const;
};

// The range of a field that has no range of its own.
inline constexpr int kNoMinimum = -999999;
inline constexpr int kNoMaximum = 999999;

namespace parameters {

using T = ParameterType;

// field, option, key, type, minimum, maximum, default, value name, help
inline constexpr OperationParameter kResizeWidth{
    "edtWidth", "width", "ResizeWidth", T::Integer, kNoMinimum, kNoMaximum, "800", "W", "the new width in pixels"};
inline constexpr OperationParameter kResizeHeight{
    "edtHeight", "height", "ResizeHeight", T::Integer, kNoMinimum, kNoMaximum, "600", "H", "the new height in pixels"};
inline constexpr OperationParameter kResizePercentage{
    "edtPercentage", "percent",  "ResizePercentage",
    T::Integer,      kNoMinimum, kNoMaximum,
    "100",           "P",        "the new size in percent of the old"};
inline constexpr OperationParameter kResizeKeepRatio{"chkPreserveRatio",
                                                     "keep-ratio",
                                                     "ResizePreserveRatio",
                                                     T::Flag,
                                                     0,
                                                     1,
                                                     "0",
                                                     nullptr,
                                                     "the height follows the width"};
inline constexpr OperationParameter kResizeByWidthAndHeight{
    "rdbWidthHeight", nullptr, "ResizeMode", T::Flag, 0, 1, "1", nullptr, "by width and height, else by percentage"};
inline constexpr OperationParameter kResizeFilter{
    "cmbFilter", "filter", "ResizeFilter",
    T::Text,     0,        0,
    "nearest",   "FILTER", "nearest (the nearest pixel) or smooth (Lanczos-3, averaging on reductions)"};

inline constexpr OperationParameter kRotate{
    "rdbCir", nullptr, "Roate",
    T::Flag,  0,       1,
    "1",      nullptr, "rotate, else mirror"};  // the stored key is spelled this way
inline constexpr OperationParameter kRotateClockwise{
    "rdbClock", nullptr, "RotateClock", T::Flag, 0, 1, "1", nullptr, "clockwise, else anticlockwise"};
inline constexpr OperationParameter kRotateAngle{
    "edtAngle", "angle", "RotateAngle", T::Number, kNoMinimum, kNoMaximum, "90", "A", "the angle in degrees"};
inline constexpr OperationParameter kMirrorHorizontal{
    "rdbMirrorH", nullptr, "MirrorHorizontal", T::Flag, 0, 1, "1", nullptr, "mirror left to right, else top to bottom"};

inline constexpr OperationParameter kStampDate{
    "edtDate", "date", nullptr, T::Text, 0, 0, "", "TEXT", "the date text (default: today)"};
inline constexpr OperationParameter kStampTime{
    "edtTime", "time", nullptr, T::Text, 0, 0, "", "TEXT", "the time text (default: now)"};
inline constexpr OperationParameter kStampFromPhoto{
    "chkPhotoDate",
    "stamp-from-exif",
    "DateTimeFromPhoto",
    T::Flag,
    0,
    1,
    "0",
    nullptr,
    "stamp each file with when its photo was taken (EXIF, else the file's time)"};
// The windows keep the font's place in their list and a 0x00BBGGRR colour (255 is red); the
// command line takes a family name and RRGGBB.
inline constexpr OperationParameter kStampFont{"cmbFont",  "font", "DateTimeFont", T::Integer,       kNoMinimum,
                                               kNoMaximum, "-1",   "FAMILY",       "the font family"};
inline constexpr OperationParameter kStampColor{"edtColor", "color",    "DateTimeColor",
                                                T::Integer, kNoMinimum, kNoMaximum,
                                                "255",      "RRGGBB",   "the colour (default red)"};
inline constexpr OperationParameter kStampSize{"edtSize", "size", "DateTimeSize", T::Integer,          1,
                                               99,        "12",   "PT",           "the size in points"};
inline constexpr OperationParameter kStampX{
    "EdtOffsetX2", "x", "DateTimeX", T::Integer, 0, 65535, "0", "N", "the left edge of the text, in pixels"};
inline constexpr OperationParameter kStampY{
    "edtOffsetY2", "y", "DateTimeY", T::Integer, 0, 65535, "0", "N", "the top edge of the text, in pixels"};

inline constexpr OperationParameter kWatermarkWeight{
    "edtTran", "weight", "WatermarkTransparency", T::Integer, 0, 255, "30", "N", "how strongly the picture shows"};
inline constexpr OperationParameter kWatermarkCenter{
    "rdbImageCenter", "center", "WatermarkCenter", T::Flag, 0, 1, "1", nullptr, "centre the picture (the default)"};
inline constexpr OperationParameter kWatermarkX{
    "edtOffsetX", "x", "WatermarkX",
    T::Integer,   0,   65535,
    "0",          "N", "the picture's left edge in pixels, for a picture not centred"};
inline constexpr OperationParameter kWatermarkY{
    "edtOffsetY", "y", "WatermarkY",
    T::Integer,   0,   65535,
    "0",          "N", "the picture's top edge in pixels, for a picture not centred"};

inline constexpr OperationParameter kConvertFormat{
    "cmbOutFormat", "format", "ConvertFormat", T::Text, 0, 0, ".bmp", "EXT", "the output extension, with its dot"};

inline constexpr OperationParameter kRenamePattern{
    "edtNewName", "pattern", "RenamePattern", T::Text, 0, 0, "Image(*).(Extension)", "P", "the numbered name pattern"};

}  // namespace parameters

// The parameters of each operation, in the order its window shows them.
std::span<const OperationParameter* const> ResizeParameters();
std::span<const OperationParameter* const> RotateParameters();
std::span<const OperationParameter* const> StampParameters();
std::span<const OperationParameter* const> WatermarkParameters();
std::span<const OperationParameter* const> ConvertParameters();
std::span<const OperationParameter* const> RenameParameters();
// All of them, operation after operation.
std::span<const OperationParameter* const> AllOperationParameters();

}  // namespace tolvane::settings

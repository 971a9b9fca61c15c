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
// The box modes; an empty mode leaves the choice to kResizeByWidthAndHeight (settings stored
// before the box modes existed have none).
inline constexpr OperationParameter kResizeBoxMode{
    "cmbBoxMode", "mode", "ResizeBoxMode",
    T::Text,      0,      0,
    "",           "MODE", "fit (within W x H), long or short (that side N pixels), fill (cover W x H, cut the rest)"};
inline constexpr OperationParameter kResizeSide{
    "edtSide", "side", "ResizeSide", T::Integer, 1, 65535, "1600", "N", "the long or short side's length in pixels"};
// Stored as "1", "0" or "" (the mode's own default: on for the box modes, off for the others).
inline constexpr OperationParameter kResizeShrinkOnly{"chkShrinkOnly",
                                                      "shrink-only",
                                                      "ResizeShrinkOnly",
                                                      T::Flag,
                                                      0,
                                                      1,
                                                      "",
                                                      nullptr,
                                                      "never enlarge (the default in the box modes)"};
inline constexpr OperationParameter kResizeEnlarge{
    nullptr, "enlarge", nullptr, T::Flag, 0, 1, "0", nullptr, "let the box modes enlarge smaller pictures"};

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
// Custom keeps the absolute position (x and y for the stamp; the centre or x and y for the
// watermark), so settings stored before the anchors existed place things as they did.
inline constexpr OperationParameter kStampAnchor{
    "cmbStampAnchor",
    "anchor",
    "DateTimeAnchor",
    T::Text,
    0,
    0,
    "custom",
    "ANCHOR",
    "custom (at x, y), or top-left, top, top-right, left, center, right, bottom-left, bottom, bottom-right"};
inline constexpr OperationParameter kStampMargin{
    "edtStampMargin",
    "margin",
    "DateTimeMargin",
    T::Text,
    0,
    0,
    "0",
    "N|P%",
    "the anchored text's distance from the edges: pixels, or percent of the picture (2%)"};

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
inline constexpr OperationParameter kWatermarkAnchor{
    "cmbWatermarkAnchor",
    "anchor",
    "WatermarkAnchor",
    T::Text,
    0,
    0,
    "custom",
    "ANCHOR",
    "custom (centred, or at x, y), or top-left, top, top-right, left, center, right, bottom-left, bottom, "
    "bottom-right"};
inline constexpr OperationParameter kWatermarkMargin{
    "edtWatermarkMargin",
    "margin",
    "WatermarkMargin",
    T::Text,
    0,
    0,
    "0",
    "N|P%",
    "the anchored picture's distance from the edges: pixels, or percent of the picture (3%)"};
inline constexpr OperationParameter kWatermarkScale{
    "edtWatermarkScale",
    "scale",
    "WatermarkScale",
    T::Integer,
    0,
    1000,
    "0",
    "P",
    "the watermark's width in percent of the picture's width, 0 for its own size"};
inline constexpr OperationParameter kWatermarkTile{
    "chkWatermarkTile", "tile", "WatermarkTile", T::Flag, 0, 1, "0", nullptr, "repeat the watermark over the picture"};
inline constexpr OperationParameter kWatermarkSpacing{"edtWatermarkSpacing",
                                                      "spacing",
                                                      "WatermarkSpacing",
                                                      T::Integer,
                                                      0,
                                                      65535,
                                                      "0",
                                                      "N",
                                                      "the pixels between repeated watermarks"};
// Crop and canvas: steps of the advanced window and of the command line.
inline constexpr OperationParameter kCropMode{
    "cmbCropMode",
    "mode",
    "CropMode",
    T::Text,
    0,
    0,
    "ratio",
    "MODE",
    "rect (x, y, width, height), ratio or size (taken where the anchor says), or trim (the border)"};
inline constexpr OperationParameter kCropX{
    "edtCropX", "x", "CropX", T::Integer, 0, 65535, "0", "N", "the rectangle's left edge in pixels"};
inline constexpr OperationParameter kCropY{
    "edtCropY", "y", "CropY", T::Integer, 0, 65535, "0", "N", "the rectangle's top edge in pixels"};
inline constexpr OperationParameter kCropWidth{
    "edtCropWidth", "width", "CropWidth", T::Integer, 1, 65535, "1600", "W", "the rectangle's or size's width"};
inline constexpr OperationParameter kCropHeight{
    "edtCropHeight", "height", "CropHeight", T::Integer, 1, 65535, "1200", "H", "the rectangle's or size's height"};
inline constexpr OperationParameter kCropRatio{
    "edtCropRatio", "ratio", "CropRatio", T::Text, 0, 0, "3:2", "A:B", "the aspect ratio kept (3:2, 1:1, 16:9)"};
inline constexpr OperationParameter kCropAnchor{
    "cmbCropAnchor", "anchor", "CropAnchor",
    T::Text,         0,        0,
    "center",        "ANCHOR", "where the ratio or size is taken: top-left, top, ..., center, ..., bottom-right"};

inline constexpr OperationParameter kCropTolerance{
    "edtCropTolerance",
    "tolerance",
    "CropTolerance",
    T::Integer,
    0,
    255,
    "10",
    "N",
    "trim: how far the border may stray from the top-left corner's colour"};

inline constexpr OperationParameter kCanvasMode{
    "cmbCanvasMode",
    "mode",
    "CanvasMode",
    T::Text,
    0,
    0,
    "ratio",
    "MODE",
    "size (at least width x height) or ratio (the smallest of that ratio holding the picture)"};
inline constexpr OperationParameter kCanvasWidth{"edtCanvasWidth", "width", "CanvasWidth",       T::Integer, 1, 65535,
                                                 "1600",           "W",     "the canvas's width"};
inline constexpr OperationParameter kCanvasHeight{
    "edtCanvasHeight", "height", "CanvasHeight", T::Integer, 1, 65535, "1200", "H", "the canvas's height"};
inline constexpr OperationParameter kCanvasRatio{
    "edtCanvasRatio", "ratio", "CanvasRatio", T::Text, 0, 0, "1:1", "A:B", "the canvas's aspect ratio"};
inline constexpr OperationParameter kCanvasColor{
    "edtCanvasColor", "color", "CanvasColor", T::Text, 0, 0, "FFFFFF", "RRGGBB", "the colour of the padding"};
inline constexpr OperationParameter kCanvasAnchor{
    "cmbCanvasAnchor", "anchor", "CanvasAnchor",
    T::Text,           0,        0,
    "center",          "ANCHOR", "where the picture lies on the canvas: top-left, top, ..., center, ..., bottom-right"};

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
std::span<const OperationParameter* const> CropParameters();
std::span<const OperationParameter* const> CanvasParameters();
std::span<const OperationParameter* const> ConvertParameters();
std::span<const OperationParameter* const> RenameParameters();
// All of them, operation after operation.
std::span<const OperationParameter* const> AllOperationParameters();

}  // namespace tolvane::settings

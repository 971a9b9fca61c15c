/*
 * Builds the photo option controls and maps them to and from imaging::PhotoOptions. The encoding
 * group is always built; the newer-formats and Photos groups exist only with Part::Everything, so
 * their member pointers stay null otherwise and setOptions and options stop after the encoding
 * fields. load reads the stored options and shows them. save reads the file first and hands it to
 * options as the base, so any field this panel leaves out is written back with its stored value.
 * The constructor ends by showing default options, so a new panel is filled before any load.
 */
#include "gui/common/PhotoOptionsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/settings/IniFile.h"
#include "core/settings/PhotoSettings.h"
#include "gui/common/Controls.h"

namespace tolvane::gui {

namespace {

using imaging::TiffCompression;

// Pairs a compression value with its caption; the combo box keeps the value as item data, so
// lookups go by value rather than by row.
struct TiffChoice {
    TiffCompression value;
    const char* caption;
};
// The order here is the order of the list, and row 0 (Automatic) is the one setOptions falls back
// to.
constexpr TiffChoice kTiffChoices[] = {
    {TiffCompression::Auto, "Automatic"},  {TiffCompression::None, "None"},         {TiffCompression::Lzw, "LZW"},
    {TiffCompression::Deflate, "Deflate"}, {TiffCompression::PackBits, "PackBits"},
};

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

}  // namespace

PhotoOptionsPanel::PhotoOptionsPanel(Part part, QWidget* parent) : QWidget(parent), part_(part) {
    setObjectName(QStringLiteral("panPhotoOptions"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* quality = new QGroupBox(QStringLiteral("Output Quality"), this);
    quality->setObjectName(QStringLiteral("gpbOutputQuality"));
    // Each spin box starts at the value a default EncodeOptions carries, within the range given
    // here.
    jpegQuality_ = MakeSpinBox(quality, "edtJpegQuality", 1, 100, imaging::EncodeOptions{}.jpegQuality);
    progressive_ = MakeCheckBox(quality, "chkProgressive", QStringLiteral("&Progressive JPEG"));
    pngLevel_ = MakeSpinBox(quality, "edtPngLevel", 0, 9, imaging::EncodeOptions{}.pngLevel);
    tiffCompression_ = new QComboBox(quality);
    tiffCompression_->setObjectName(QStringLiteral("cmbTiffCompression"));
    for (const TiffChoice& choice : kTiffChoices)
        tiffCompression_->addItem(QLatin1String(choice.caption), static_cast<int>(choice.value));
    auto* grid = new QGridLayout(quality);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setVerticalSpacing(4);
    grid->addWidget(MakeCaption(quality, QStringLiteral("JPEG &quality:"), jpegQuality_), 0, 0);
    grid->addWidget(jpegQuality_, 0, 1);
    grid->addWidget(progressive_, 1, 0, 1, 3);
    grid->addWidget(MakeCaption(quality, QStringLiteral("PNG compression &level:"), pngLevel_), 2, 0);
    grid->addWidget(pngLevel_, 2, 1);
    grid->addWidget(MakeCaption(quality, QStringLiteral("&TIFF compression:"), tiffCompression_), 3, 0);
    grid->addWidget(tiffCompression_, 3, 1, 1, 2);
    // Column 2 takes the spare width, so the spin boxes in column 1 keep their natural size.
    grid->setColumnStretch(2, 1);
    layout->addWidget(quality);

    // With Part::Encoding none of the controls below is created and their pointers stay null.
    if (part_ == Part::Everything) {
        // The advanced window has no room for these; its runs take them from the stored
        // section as the Options dialog leaves it.
        layout->addWidget(makeNewerFormatsGroup());
        auto* photos = new QGroupBox(QStringLiteral("Photos"), this);
        photos->setObjectName(QStringLiteral("gpbPhotos"));
        autoOrient_ = MakeCheckBox(photos, "chkAutoOrient", QStringLiteral("Apply &EXIF orientation"));
        autoOrient_->setToolTip(QStringLiteral("Turn photos upright as their camera recorded them"));
        losslessTurns_ = MakeCheckBox(photos, "chkLosslessTurns", QStringLiteral("Lossless JPEG t&urns"));
        losslessTurns_->setToolTip(
            QStringLiteral("Turn and mirror JPEG files by quarter turns without decoding them again"));
        trimPartialBlocks_ = MakeCheckBox(photos, "chkTrimPartialBlocks",
                                          QStringLiteral("Tr&im partial edge blocks to keep turns lossless"));
        trimPartialBlocks_->setToolTip(QStringLiteral(
            "Where a photo's size allows no exact lossless turn, cut off up to 15 pixels at its edge instead of "
            "encoding it again"));
        keepMetadata_ = MakeCheckBox(photos, "chkKeepMetadata", QStringLiteral("Keep &metadata"));
        keepMetadata_->setToolTip(QStringLiteral("Carry EXIF, XMP, IPTC and the colour profile into the outputs"));
        auto* column = new QVBoxLayout(photos);
        column->setContentsMargins(8, 4, 8, 6);
        column->setSpacing(4);
        for (QCheckBox* box : {autoOrient_, losslessTurns_, trimPartialBlocks_, keepMetadata_}) column->addWidget(box);
        layout->addWidget(photos);
    }
    // The stretch keeps the groups at the top when the panel is taller than they need.
    layout->addStretch(1);
    // An empty PhotoOptions sets every created control, including the TIFF list and the check
    // boxes, to the default values.
    setOptions({});
}

QWidget* PhotoOptionsPanel::makeNewerFormatsGroup() {
    const imaging::EncodeOptions defaults;
    auto* group = new QGroupBox(QStringLiteral("Newer Formats"), this);
    group->setObjectName(QStringLiteral("gpbNewerFormats"));
    webpQuality_ = MakeSpinBox(group, "edtWebpQuality", 0, 100, defaults.webpQuality);
    webpLossless_ = MakeCheckBox(group, "chkWebpLossless", QStringLiteral("Lossless WebP (e&xact pixels)"));
    avifQuality_ = MakeSpinBox(group, "edtAvifQuality", 0, 100, defaults.avifQuality);
    // The speed runs 0 to 10, unlike the 0 to 100 quality boxes around it.
    avifSpeed_ = MakeSpinBox(group, "edtAvifSpeed", 0, 10, defaults.avifSpeed);
    avifSpeed_->setToolTip(QStringLiteral("0 is slowest with the smallest files, 10 fastest"));
    heifQuality_ = MakeSpinBox(group, "edtHeifQuality", 0, 100, defaults.heifQuality);
    jxlQuality_ = MakeSpinBox(group, "edtJxlQuality", 0, 100, defaults.jxlQuality);
    jxlLossless_ = MakeCheckBox(group, "chkJxlLossless", QStringLiteral("Lossless JPE&G XL (exact pixels)"));
    jxlLosslessJpeg_ =
        MakeCheckBox(group, "chkJxlLosslessJpeg", QStringLiteral("Re-pac&k JPEG files into JPEG XL losslessly"));
    jxlLosslessJpeg_->setToolTip(QStringLiteral(
        "A JPEG written as JPEG XL with no other change keeps its compressed data, rebuildable bit for bit"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setVerticalSpacing(4);
    grid->addWidget(MakeCaption(group, QStringLiteral("&WebP quality:"), webpQuality_), 0, 0);
    grid->addWidget(webpQuality_, 0, 1);
    grid->addWidget(webpLossless_, 0, 2, 1, 2);
    grid->addWidget(MakeCaption(group, QStringLiteral("A&VIF quality:"), avifQuality_), 1, 0);
    grid->addWidget(avifQuality_, 1, 1);
    grid->addWidget(MakeCaption(group, QStringLiteral("AVI&F speed:"), avifSpeed_), 1, 2);
    // Left alignment keeps the speed box at its own width instead of filling column 3.
    grid->addWidget(avifSpeed_, 1, 3, Qt::AlignLeft);
    grid->addWidget(MakeCaption(group, QStringLiteral("HEIC qualit&y:"), heifQuality_), 2, 0);
    grid->addWidget(heifQuality_, 2, 1);
    grid->addWidget(MakeCaption(group, QStringLiteral("&JPEG XL quality:"), jxlQuality_), 3, 0);
    grid->addWidget(jxlQuality_, 3, 1);
    grid->addWidget(jxlLossless_, 3, 2, 1, 2);
    grid->addWidget(jxlLosslessJpeg_, 4, 0, 1, 4);
    // Column 4 holds no widget; giving it the stretch leaves columns 0 to 3 at their natural
    // widths.
    grid->setColumnStretch(4, 1);
    return group;
}

void PhotoOptionsPanel::setOptions(const imaging::PhotoOptions& options) {
    jpegQuality_->setValue(options.encode.jpegQuality);
    progressive_->setChecked(options.encode.jpegProgressive);
    pngLevel_->setValue(options.encode.pngLevel);
    // findData gives -1 when the stored compression is not among kTiffChoices; std::max turns that
    // into row 0, so such a value shows as Automatic.
    tiffCompression_->setCurrentIndex(
        std::max(0, tiffCompression_->findData(static_cast<int>(options.encode.tiffCompression))));
    // The remaining controls exist only with Part::Everything.
    if (part_ != Part::Everything) return;
    webpQuality_->setValue(options.encode.webpQuality);
    webpLossless_->setChecked(options.encode.webpLossless);
    avifQuality_->setValue(options.encode.avifQuality);
    avifSpeed_->setValue(options.encode.avifSpeed);
    heifQuality_->setValue(options.encode.heifQuality);
    jxlQuality_->setValue(options.encode.jxlQuality);
    jxlLossless_->setChecked(options.encode.jxlLossless);
    jxlLosslessJpeg_->setChecked(options.encode.jxlLosslessJpeg);
    autoOrient_->setChecked(options.read.autoOrient);
    losslessTurns_->setChecked(options.losslessTurns);
    trimPartialBlocks_->setChecked(options.trimPartialBlocks);
    keepMetadata_->setChecked(options.keepMetadata);
}

imaging::PhotoOptions PhotoOptionsPanel::options(imaging::PhotoOptions base) const {
    base.encode.jpegQuality = jpegQuality_->value();
    // The quality counts as chosen only when it differs from the default EncodeOptions value;
    // setting the box to exactly that default reads as not chosen.
    base.encode.jpegQualityChosen = base.encode.jpegQuality != imaging::EncodeOptions{}.jpegQuality;
    base.encode.jpegProgressive = progressive_->isChecked();
    base.encode.pngLevel = pngLevel_->value();
    // The list is never empty and setOptions never selects -1, so currentData holds one of the
    // kTiffChoices values.
    base.encode.tiffCompression = static_cast<TiffCompression>(tiffCompression_->currentData().toInt());
    // With Part::Encoding every other field of `base` is returned as it came in, which is how save
    // keeps the stored values of options this panel does not show.
    if (part_ != Part::Everything) return base;
    base.encode.webpQuality = webpQuality_->value();
    base.encode.webpLossless = webpLossless_->isChecked();
    base.encode.avifQuality = avifQuality_->value();
    base.encode.avifSpeed = avifSpeed_->value();
    base.encode.heifQuality = heifQuality_->value();
    base.encode.jxlQuality = jxlQuality_->value();
    base.encode.jxlLossless = jxlLossless_->isChecked();
    base.encode.jxlLosslessJpeg = jxlLosslessJpeg_->isChecked();
    base.read.autoOrient = autoOrient_->isChecked();
    base.losslessTurns = losslessTurns_->isChecked();
    base.trimPartialBlocks = trimPartialBlocks_->isChecked();
    base.keepMetadata = keepMetadata_->isChecked();
    return base;
}

imaging::PhotoOptions PhotoOptionsPanel::load(const QString& settingsFile) {
    // The stored options are returned as read, not as the controls show them; a TIFF value missing
    // from the list, for one, comes back unchanged.
    const imaging::PhotoOptions stored = settings::LoadPhotoOptions(settings::IniFile(settingsFile));
    setOptions(stored);
    return stored;
}

imaging::PhotoOptions PhotoOptionsPanel::save(const QString& settingsFile) const {
    settings::IniFile file(settingsFile);
    // Loading first makes the stored values the base, so only the fields this panel shows are
    // replaced.
    const imaging::PhotoOptions wanted = options(settings::LoadPhotoOptions(file));
    settings::SavePhotoOptions(file, wanted);
    return wanted;
}

}  // namespace tolvane::gui

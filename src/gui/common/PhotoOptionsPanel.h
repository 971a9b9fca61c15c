#pragma once
// The photo options as controls: how outputs are encoded (JPEG quality and progressive scans,
// PNG compression level, TIFF compression) and, in full, the newer formats' quality and
// lossless modes and how photos are read and carried over (EXIF orientation, lossless JPEG
// turns, metadata). The Options dialog shows all of them; the advanced window shows the
// encoding beside its other output options. Both bind to the same stored values, section
// Photo of Option.ini.

#include <QWidget>

#include "core/imaging/PhotoOptions.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace tolvane::gui {

class PhotoOptionsPanel : public QWidget {
    Q_OBJECT

public:
    enum class Part { Everything, Encoding };
    explicit PhotoOptionsPanel(Part part, QWidget* parent = nullptr);

    Part part() const { return part_; }

    // The controls this panel shows take their values from `options`.
    void setOptions(const imaging::PhotoOptions& options);
    // `base` with the values this panel shows taken from its controls.
    imaging::PhotoOptions options(imaging::PhotoOptions base = {}) const;

    // Section Photo of `settingsFile` into the controls; returns all of it.
    imaging::PhotoOptions load(const QString& settingsFile);
    // The controls into section Photo; an option this panel does not show keeps the value
    // the file holds. Returns what the file now says. Throws SettingsWriteError when the
    // file refuses.
    imaging::PhotoOptions save(const QString& settingsFile) const;

private:
    QWidget* makeNewerFormatsGroup();

    Part part_;
    QSpinBox* jpegQuality_ = nullptr;
    QCheckBox* progressive_ = nullptr;
    QSpinBox* pngLevel_ = nullptr;
    QComboBox* tiffCompression_ = nullptr;
    QSpinBox* webpQuality_ = nullptr;  // the newer formats' controls only with Part::Everything
    QCheckBox* webpLossless_ = nullptr;
    QSpinBox* avifQuality_ = nullptr;
    QSpinBox* avifSpeed_ = nullptr;
    QSpinBox* heifQuality_ = nullptr;
    QSpinBox* jxlQuality_ = nullptr;
    QCheckBox* jxlLossless_ = nullptr;
    QCheckBox* jxlLosslessJpeg_ = nullptr;
    QCheckBox* autoOrient_ = nullptr;  // these four only with Part::Everything
    QCheckBox* losslessTurns_ = nullptr;
    QCheckBox* trimPartialBlocks_ = nullptr;
    QCheckBox* keepMetadata_ = nullptr;
};

}  // namespace tolvane::gui

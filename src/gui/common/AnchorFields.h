#pragma once
// The anchor list and the margin field of a stamp or a watermark, made from their two
// parameters (names, defaults); the captions, with their access keys, are the page's.

#include <QWidget>

#include "core/imaging/ops/Anchor.h"
#include "core/settings/OperationParameters.h"

class QComboBox;
class QLineEdit;

namespace tolvane::gui {

class AnchorFields : public QWidget {
    Q_OBJECT

public:
    AnchorFields(QWidget* parent, const settings::OperationParameter& anchor,
                 const settings::OperationParameter& margin, const QString& anchorCaption,
                 const QString& marginCaption);

    // The stored names; an unknown anchor shows custom.
    void load(const QString& anchorName, const QString& marginText);
    QString anchorName() const;
    QString marginText() const;
    imaging::ops::Anchor anchor() const;
    // The margin typed; a text that is no margin gives one that AnchorRefusal refuses.
    imaging::ops::Margin margin() const;

signals:
    void changed();

private:
    QComboBox* anchor_ = nullptr;
    QLineEdit* margin_ = nullptr;
};

}  // namespace tolvane::gui

/*
 * Builds a row of an anchor list and a margin field from two operation parameters, each with its
 * caption. load() sets both fields from text, and the getters read them back as names, as text or
 * as parsed values. `changed` is emitted only on user edits, and the margin field is disabled
 * while the anchor is Custom.
 */
#include "gui/common/AnchorFields.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "gui/common/Controls.h"

namespace tolvane::gui {

namespace ops = imaging::ops;

AnchorFields::AnchorFields(QWidget* parent, const settings::OperationParameter& anchor,
                           const settings::OperationParameter& margin, const QString& anchorCaption,
                           const QString& marginCaption)
    : QWidget(parent) {
    anchor_ = new QComboBox(this);
    anchor_->setObjectName(QLatin1String(anchor.field));
    // Each item's text and data are the same anchor name, so findData and currentData work with
    // names.
    for (const ops::AnchorName& entry : ops::AnchorNames())
        anchor_->addItem(QString::fromLatin1(entry.name), QString::fromLatin1(entry.name));
    margin_ = new QLineEdit(margin.defaultValue(), this);
    margin_->setObjectName(QLatin1String(margin.field));
    margin_->setToolTip(QStringLiteral("Pixels (12) or percent of the picture (2%)"));
    // A margin is a few characters; a narrow field leaves the row room in the crowded windows.
    margin_->setMaximumWidth(margin_->fontMetrics().horizontalAdvance(QStringLiteral("100.0%")) + 16);
    load(anchor.defaultValue(), margin.defaultValue());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(MakeCaption(this, anchorCaption, anchor_));
    row->addWidget(anchor_);
    row->addWidget(MakeCaption(this, marginCaption, margin_));
    row->addWidget(margin_);
    row->addStretch(1);
    const auto showMargin = [this] { margin_->setEnabled(this->anchor() != ops::Anchor::Custom); };
    // currentIndexChanged also fires when load() sets the index, so the margin's enabled state
    // follows loaded values too.
    connect(anchor_, &QComboBox::currentIndexChanged, this, showMargin);
    // activated and textEdited fire only for user actions, so load() never emits changed.
    connect(anchor_, &QComboBox::activated, this, &AnchorFields::changed);
    connect(margin_, &QLineEdit::textEdited, this, &AnchorFields::changed);
    // This call is needed once here because load() ran before the connection was made.
    showMargin();
}

void AnchorFields::load(const QString& anchorName, const QString& marginText) {
    // An unknown name falls back to Custom, which disables the margin field.
    const ops::Anchor anchor = ops::AnchorFromName(anchorName).value_or(ops::Anchor::Custom);
    anchor_->setCurrentIndex(anchor_->findData(ops::NameOf(anchor)));
    margin_->setText(marginText);
}

QString AnchorFields::anchorName() const { return anchor_->currentData().toString(); }
QString AnchorFields::marginText() const { return margin_->text(); }

ops::Anchor AnchorFields::anchor() const { return ops::AnchorFromName(anchorName()).value_or(ops::Anchor::Custom); }

// Margin text that does not parse, such as "abc", yields {-1, false} rather than no value.
ops::Margin AnchorFields::margin() const { return ops::ParseMargin(marginText()).value_or(ops::Margin{-1, false}); }

}  // namespace tolvane::gui

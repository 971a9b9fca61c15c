#include "gui/common/AccessKeys.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>

namespace tolvane::gui {

namespace {

// A control whose caption can carry a key: a field's caption (a label with a buddy), a check
// box, a radio button, a checkable group box.
struct Captioned {
    QWidget* widget;
    QString text() const {
        if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
        if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
        return {};
    }
    void setText(const QString& text) const {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(text);
    }
    // Wants a key when it has none: buttons that only run a command keep theirs as written.
    bool wantsKey() const {
        if (auto* label = qobject_cast<QLabel*>(widget))
            return label->buddy() && label->textFormat() != Qt::RichText && !label->text().isEmpty();
        if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) return !text().isEmpty();
        if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->isCheckable();
        return false;
    }
};

QList<Captioned> CaptionedUnder(QWidget* root) {
    QList<Captioned> found;
    const auto consider = [&](QWidget* widget) {
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QGroupBox*>(widget))
            found.append({widget});
    };
    consider(root);
    for (QWidget* child : root->findChildren<QWidget*>()) consider(child);
    return found;
}

bool Inside(QWidget* widget, const QList<QWidget*>& parts) {
    for (QWidget* part : parts)
        if (part == widget || part->isAncestorOf(widget)) return true;
    return false;
}

// The keys the controls answer to: a label's only when it has a buddy to focus.
QSet<QChar> KeysOf(const QList<Captioned>& controls) {
    QSet<QChar> keys;
    for (const Captioned& control : controls) {
        if (auto* label = qobject_cast<QLabel*>(control.widget); label && !label->buddy()) continue;
        if (const QChar key = AccessKeyOf(control.text()); !key.isNull()) keys.insert(key);
    }
    return keys;
}

// The places in the caption whose letter is free, word starts first.
QList<qsizetype> FreePlaces(const QString& text, const QSet<QChar>& taken) {
    QList<qsizetype> places;
    const auto free = [&](qsizetype i) {
        const QChar key = text[i].toLower();
        return text[i].isLetterOrNumber() && key.unicode() <= 0x7f && !taken.contains(key);  // keys every keyboard has
    };
    for (qsizetype i = 0; i < text.size(); ++i)
        if (free(i) && (i == 0 || !text[i - 1].isLetterOrNumber())) places.append(i);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (free(i) && !places.contains(i)) places.append(i);
    return places;
}

int DistinctLetters(const QString& text, const QList<qsizetype>& places) {
    QSet<QChar> letters;
    for (const qsizetype at : places) letters.insert(text[at].toLower());
    return static_cast<int>(letters.size());
}

// Checkable group boxes first (they switch whole operations on), then always the control with
// the fewest free letters left, so that short captions are not starved by long ones.
void MarkAll(const QList<Captioned>& controls, QSet<QChar>& taken) {
    QList<Captioned> waiting;
    for (const Captioned& control : controls)
        if (control.wantsKey() && AccessKeyOf(control.text()).isNull()) waiting.append(control);
    while (!waiting.isEmpty()) {
        qsizetype best = -1;
        int bestScore = 0;
        for (qsizetype i = 0; i < waiting.size(); ++i) {
            const QString text = waiting[i].text();
            const bool group = qobject_cast<QGroupBox*>(waiting[i].widget) != nullptr;
            const int score = (group ? 0 : 1000) + DistinctLetters(text, FreePlaces(text, taken));
            if (best < 0 || score < bestScore) {
                best = i;
                bestScore = score;
            }
        }
        const Captioned control = waiting.takeAt(best);
        const QString text = control.text();
        const QList<qsizetype> places = FreePlaces(text, taken);
        if (places.isEmpty()) continue;  // every letter of it is taken: it goes without
        taken.insert(text[places.front()].toLower());
        control.setText(QString(text).insert(places.front(), QLatin1Char('&')));
    }
}

}  // namespace

QChar AccessKeyOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;  // "&&" is a plain ampersand
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

void GiveAccessKeys(QWidget* window, const QList<QWidget*>& alternatives) {
    QList<Captioned> shared;
    QList<QList<Captioned>> parts(alternatives.size());
    for (const Captioned& control : CaptionedUnder(window)) {
        qsizetype part = -1;
        for (qsizetype i = 0; i < alternatives.size() && part < 0; ++i)
            if (Inside(control.widget, {alternatives[i]})) part = i;
        (part < 0 ? shared : parts[part]).append(control);
    }
    // The shared part's new keys avoid every key already written anywhere in the window.
    QSet<QChar> taken = KeysOf(shared);
    for (const QList<Captioned>& part : parts) taken.unite(KeysOf(part));
    MarkAll(shared, taken);
    const QSet<QChar> sharedKeys = KeysOf(shared);
    for (const QList<Captioned>& part : parts) {
        QSet<QChar> partTaken = sharedKeys;
        partTaken.unite(KeysOf(part));
        MarkAll(part, partTaken);
    }
}

}  // namespace tolvane::gui

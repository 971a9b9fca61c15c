#include "gui/common/AccessKeys.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <algorithm>
#include <functional>
#include <numeric>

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

// The free letters of a caption, each once, in the order FreePlaces gives them.
QList<QChar> FreeLetters(const QString& text, const QSet<QChar>& taken) {
    QList<QChar> letters;
    for (const qsizetype at : FreePlaces(text, taken))
        if (const QChar key = text[at].toLower(); !letters.contains(key)) letters.append(key);
    return letters;
}

// How much the controls that want a key need each letter: a caption with few letters to
// choose from needs each of them more than a long one does.
using LetterDemand = QHash<QChar, double>;
LetterDemand DemandOf(const QList<Captioned>& controls) {
    LetterDemand demand;
    for (const Captioned& control : controls) {
        if (!control.wantsKey() || !AccessKeyOf(control.text()).isNull()) continue;
        const QList<QChar> letters = FreeLetters(control.text(), {});
        for (const QChar key : letters) demand[key] += 1.0 / double(letters.size());
    }
    return demand;
}

// Gives as many of the controls a free letter as the letters allow: a maximum matching of
// captions to letters, found by augmenting paths. Controls are matched in order (checkable
// group boxes first, they switch whole operations on; then those with the fewest letters),
// and a control once matched stays matched, so the order is also the priority. Letters that
// `demand` says others need are tried last.
void MarkAll(const QList<Captioned>& controls, QSet<QChar>& taken, const LetterDemand& demand = {}) {
    QList<Captioned> waiting;
    for (const Captioned& control : controls)
        if (control.wantsKey() && AccessKeyOf(control.text()).isNull()) waiting.append(control);
    QList<QList<QChar>> candidates;
    for (const Captioned& control : waiting) {
        QList<QChar> letters = FreeLetters(control.text(), taken);
        std::stable_sort(letters.begin(), letters.end(),
                         [&](QChar a, QChar b) { return demand.value(a) < demand.value(b); });
        candidates.append(letters);
    }
    QList<qsizetype> order(waiting.size());
    std::iota(order.begin(), order.end(), 0);
    const auto isGroup = [&](qsizetype i) { return qobject_cast<QGroupBox*>(waiting[i].widget) != nullptr; };
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (isGroup(a) != isGroup(b)) return isGroup(a);
        return candidates[a].size() < candidates[b].size();
    });

    QHash<QChar, qsizetype> holder;  // letter -> index into waiting
    std::function<bool(qsizetype, QSet<QChar>&)> match = [&](qsizetype i, QSet<QChar>& seen) {
        for (const QChar key : candidates[i]) {
            if (seen.contains(key)) continue;
            seen.insert(key);
            if (!holder.contains(key) || match(holder.value(key), seen)) {
                holder.insert(key, i);
                return true;
            }
        }
        return false;
    };
    for (const qsizetype i : order) {
        QSet<QChar> seen;
        match(i, seen);  // no letter left: it goes without
    }
    for (auto it = holder.cbegin(); it != holder.cend(); ++it) {
        const Captioned& control = waiting[it.value()];
        const QString text = control.text();
        for (const qsizetype at : FreePlaces(text, taken)) {
            if (text[at].toLower() != it.key()) continue;
            control.setText(QString(text).insert(at, QLatin1Char('&')));
            break;
        }
    }
    for (auto it = holder.cbegin(); it != holder.cend(); ++it) taken.insert(it.key());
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
    // They are chosen first, among the letters the separate parts need least.
    LetterDemand demand;
    for (const QList<Captioned>& part : parts)
        for (auto [key, count] : DemandOf(part).asKeyValueRange()) demand[key] += count;
    MarkAll(shared, taken, demand);
    const QSet<QChar> sharedKeys = KeysOf(shared);
    for (const QList<Captioned>& part : parts) {
        QSet<QChar> partTaken = sharedKeys;
        partTaken.unite(KeysOf(part));
        MarkAll(part, partTaken);
    }
}

}  // namespace tolvane::gui

/*
 * An event filter parented to a plain widget window gives it dialog keys. Each time the window is
 * shown, focus moves to its first tab-reachable field. Escape with no modifiers clicks the first
 * shown, enabled push button captioned Cancel or Done. Enter clicks the focused push or tool
 * button.
 */
#include "gui/common/WindowKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace tolvane::gui {

namespace {

// Drops the mnemonic marker so a caption of "&Cancel" still compares equal to "Cancel".
QString Caption(const QAbstractButton* button) {
    QString text = button->text();
    return text.remove(QLatin1Char('&'));
}

class DialogKeys : public QObject {
public:
    explicit DialogKeys(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        if (event->type() == QEvent::Show) focusFirstField();
        if (event->type() != QEvent::KeyPress) return false;
        // Keys the focused control did not take come up to the window.
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // Only the keypad flag is masked off, so the keypad's Enter counts as plain, while
        // Ctrl+Enter or Shift+Escape are left for others.
        if (modifiers != Qt::NoModifier) return false;
        if (key->key() == Qt::Key_Escape) return pressCancel();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return pressFocusedButton();
        return false;
    }

private:
    // isVisibleTo(window_) rather than isVisible(), so a button on a hidden page or a hidden row
    // does not count, even before the window itself is shown.
    bool shownAndEnabled(const QWidget* widget) const { return widget->isVisibleTo(window_) && widget->isEnabled(); }

    bool pressCancel() {
        // The first match in findChildren order wins; a hidden or disabled Cancel is passed over
        // for a later Done.
        for (QPushButton* button : window_->findChildren<QPushButton*>()) {
            const QString caption = Caption(button);
            if ((caption == QLatin1String("Cancel") || caption == QLatin1String("Done")) && shownAndEnabled(button)) {
                button->click();
                return true;
            }
        }
        return false;  // a run is going on: Stop is the way to end it
    }

    bool pressFocusedButton() {
        auto* button = qobject_cast<QAbstractButton*>(window_->focusWidget());
        // Check boxes and radio buttons are not clicked, so Enter never toggles them.
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button))) return false;
        if (!shownAndEnabled(button)) return false;
        button->click();
        return true;
    }

    void focusFirstField() {
        for (QWidget* widget = window_->nextInFocusChain(); widget && widget != window_;
             widget = widget->nextInFocusChain()) {
            // Needs the Tab bit of the focus policy, which skips click-only widgets, and the same
            // top-level window, which skips fields of child windows linked into the chain.
            if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->window() == window_ &&
                shownAndEnabled(widget)) {
                widget->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }

    QWidget* window_;
};

}  // namespace

// The filter is a child of the window and is destroyed with it; each call installs one more
// filter.
void GiveDialogKeys(QWidget* window) { window->installEventFilter(new DialogKeys(window)); }

}  // namespace tolvane::gui

/*
 * Gives widgets a chosen accessible role and value through two dynamic properties and a factory of
 * accessible interfaces, and prepares whole windows for screen readers. SetAccessibleRole stores
 * the role and installs the factory once. The factory then builds a RoledWidget only for widgets
 * carrying the role property. PrepareForScreenReaders walks a window's splitters, tabs, buttons,
 * group boxes and item views, naming them without the padding blanks and '&' markers seen on
 * screen.
 */
#include "gui/common/Accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QVariant>

#include "gui/common/Controls.h"

namespace tolvane::gui {

namespace {

constexpr char kRoleProperty[] = "tolvaneAccessibleRole";
constexpr char kValueProperty[] = "tolvaneAccessibleValue";

class RoledWidget : public QAccessibleWidget {
public:
    RoledWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QString text(QAccessible::Text t) const override {
        // Only the Value text comes from the property; the name, description and other texts are
        // Qt's usual answers.
        if (t == QAccessible::Value) return widget()->property(kValueProperty).toString();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* RoleFactory(const QString&, QObject* object) {
    // Returning null for anything without the role property lets the remaining factories build
    // their usual interface.
    if (!object || !object->isWidgetType()) return nullptr;
    const QVariant role = object->property(kRoleProperty);
    if (!role.isValid()) return nullptr;
    return new RoledWidget(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

// Tried before Qt's own factories, which were installed earlier.
void InstallFactoryOnce() {
    // A function-local static is initialised once, so repeated calls install the factory a single
    // time.
    static const bool installed = (QAccessible::installFactory(RoleFactory), true);
    Q_UNUSED(installed);
}

// A name for what assistive technology calls a pane: its own name, else its class's.
QString PaneName(QWidget* pane) {
    if (!pane->accessibleName().isEmpty()) return pane->accessibleName();
    if (!pane->windowTitle().isEmpty()) return pane->windowTitle();
    return pane->objectName();
}

// Blanks that widen a caption on screen, which a screen reader would read or trip over.
bool IsPadded(const QString& text) { return text != text.trimmed() || text.contains(QLatin1String("  ")); }

QString Unpadded(QString text) {
    // Removes each '&' that is not followed by another, so "&&" keeps one. For example, "  &Save
    // && Quit " becomes "Save & Quit" once simplified() trims and collapses the blanks.
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.simplified();
}

}  // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    InstallFactoryOnce();
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

void SetAccessibleValue(QWidget* widget, const QString& value) {
    widget->setProperty(kValueProperty, value);
    // With no accessibility client active there is no one to notify, but the property still holds
    // the value for later questions.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(widget, value);
        QAccessible::updateAccessibility(&event);
    }
}

void PrepareForScreenReaders(QWidget* window, QAccessible::Role role) {
    // Main windows and dialogs have interfaces of their own that say so already.
    if (!window->inherits("QMainWindow") && !window->inherits("QDialog")) SetAccessibleRole(window, role);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) NameTabsForScreenReaders(tabs);
    for (QSplitter* splitter : window->findChildren<QSplitter*>()) {
        // Starts at 1 because QSplitter never shows the handle at index 0. With panes A, B and C,
        // handle 1 becomes "Divider between A and B" and handle 2 "Divider between B and C".
        for (int i = 1; i < splitter->count(); ++i) {
            QSplitterHandle* handle = splitter->handle(i);
            SetAccessibleRole(handle, QAccessible::Separator);
            handle->setAccessibleName(QStringLiteral("Divider between %1 and %2")
                                          .arg(PaneName(splitter->widget(i - 1)), PaneName(splitter->widget(i))));
        }
    }
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        if (tabs->accessibleName().isEmpty()) tabs->setAccessibleName(QStringLiteral("Pages"));
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (IsPadded(button->text())) button->setAccessibleName(Unpadded(button->text()));
    for (QGroupBox* group : window->findChildren<QGroupBox*>())
        if (IsPadded(group->title()) && group->accessibleName().isEmpty())
            group->setAccessibleName(Unpadded(group->title()));
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!model) continue;
        for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            const int sections = orientation == Qt::Horizontal ? model->columnCount() : model->rowCount();
            // Only the first 64 columns and the first 64 rows are checked, which keeps the walk
            // short for large models.
            for (int section = 0; section < sections && section < 64; ++section) {
                const QString text = model->headerData(section, orientation, Qt::DisplayRole).toString();
                // The trimmed text is offered to the model under AccessibleTextRole, and the text
                // shown on screen stays as it is.
                if (IsPadded(text)) model->setHeaderData(section, orientation, text.trimmed(), Qt::AccessibleTextRole);
            }
        }
    }
}

}  // namespace tolvane::gui

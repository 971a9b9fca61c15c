#pragma once
// Widgets that tell assistive technology what they are where their Qt class says otherwise.
// Qt presents its own classes by their class names, so a role of our choosing takes a class
// of our own (see SetAccessibleRole).

#include <QLabel>
#include <QLineEdit>
#include <QSplitter>

namespace tolvane::gui {

// A label that only draws a shape (a bracket joining two fields, a row of dots): passed over
// as a separator instead of being read out as punctuation.
class DecorationLabel : public QLabel {
    Q_OBJECT
public:
    explicit DecorationLabel(const QString& text, QWidget* parent = nullptr);
};

// A field that shows a colour and no text: a colour chooser whose value is the colour's name.
class ColorSwatch : public QLineEdit {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);
    void showColor(const QColor& color);
};

// Its handles are separators, named for the panes they divide (see PrepareForScreenReaders),
// rather than the grips a screen reader calls "unknown".
class DividerSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit DividerSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};

class DividerHandle : public QSplitterHandle {
    Q_OBJECT
public:
    DividerHandle(Qt::Orientation orientation, QSplitter* parent);
};

}  // namespace tolvane::gui

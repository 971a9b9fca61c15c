#pragma once
// The package window's tip: navy in a light look; on a dark skin, where navy cannot be read,
// it takes the skin's link colour. It follows the application's palette as skins change.

#include <QLabel>

namespace tolvane::gui {

class TipLabel : public QLabel {
    Q_OBJECT

public:
    explicit TipLabel(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void followPalette();
};

}  // namespace tolvane::gui

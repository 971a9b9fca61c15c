#pragma once
// The Options dialog: a view of the program's output options store and of the skin engine.
// Its "Default Setting" page edits the store as the user types (so values left behind by
// Cancel are what a batch window created next copies); every showing reloads Option.ini;
// OK commits the skin and writes the file; Cancel takes back a skin preview and writes
// nothing. The "  Skins  " page lists, previews, imports, exports and deletes skins. The
// "Photo" page holds the photo options of section Photo: each showing reads them, OK writes
// them (and the windows show images upright or not by them from then on), Cancel does not.
//
// Created once by the main window at start-up (which applies the saved skin), shown without
// a modal loop while the main window takes no input. The "Safety" page is SafetyOptionsPage.

#include <QDialog>
#include <memory>

class QButtonGroup;

namespace tolvane::settings {
class OutputOptions;
class SkinStartGuard;
}  // namespace tolvane::settings

namespace tolvane::gui {

namespace Ui {
class OptionsDialog;
}
class SkinEngine;

class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    // Loads Option.ini into `options`, applies its skin, shows the first page next time. `owner` is the main window:
    // the dialog is centred over it when first shown, and it takes no input while the dialog is up.
    OptionsDialog(settings::OutputOptions& options, SkinEngine& skins, QWidget* owner);
    ~OptionsDialog() override;

    // Option.ini into the store and the skin engine; the default-format label.
    void loadOptions();
    // The skin list from the skins folders, with the current skin selected.
    void fillSkinList();

signals:
    // OK changed how the windows read the images they show (upright or as stored).
    void shownImageReadingChanged();

public slots:
    void btnOkClick();
    void btnCancelClick();
    void edtOutputDirButtonClick();
    void edtMarkBmpButtonClick();
    void btnImportClick();
    void btnExportClick();
    void btnDeleteClick();

protected:
    void showEvent(QShowEvent* event) override;
    // The window's close box: neither OK nor Cancel (a skin preview stays until the next showing).
    void closeEvent(QCloseEvent* event) override;
    // Escape acts as Cancel.
    void reject() override;

private:
    void connectDefaultPage();
    void connectSkinsPage();
    void storeToControls();
    void controlsToStore();
    void ltbSkinClick(int row);
    // Applies the skin of that name; a skin that cannot be applied gives the plain look and
    // is reported, a missing one only when `reportMissing` (the saved skin, not a preview).
    void applySkin(const QString& name, bool reportMissing = false);
    // The saved skin at start-up, unless it kept the last start from coming up.
    void applySkinAtStart();
    QString selectedSkin() const;

    settings::OutputOptions& options_;
    SkinEngine& skins_;
    bool shownBefore_ = false;
    std::unique_ptr<settings::SkinStartGuard> startGuard_;
    QString reportedSkinProblem_;    // each problem is told once, not at every showing
    QString leftOutSkin_;            // the skin that kept the last start from coming up
    bool updatingControls_ = false;  // controls are being set from the store
    bool fillingList_ = false;       // the skin list is being rebuilt: no previews

    std::unique_ptr<Ui::OptionsDialog> ui_;   // its pages (Photo: read at each showing, written by OK), OK, Cancel
    QButtonGroup* overwriteGroup_ = nullptr;  // ids are the overwrite policies
};

}  // namespace tolvane::gui

#pragma once

#include "settings/SettingsSave.h"
#include "ui_IniFormUnit.h"

#include <QDialog>

namespace tavo {

class TMainForm;

// The settings dialog: edits the owner's four settings and saves them into
// the settings file. Made by the main window for one modal run and
// destroyed after it.
class TINIForm : public QDialog, public Ui::TINIForm {
    Q_OBJECT

public:
    explicit TINIForm(TMainForm* owner);
    ~TINIForm() override;

    void FormCreate();
    void BitBtn1Click();
    void SaveBtnClick();
    void BrowseBtnClick();

private:
    // The four texts in the edits now.
    SettingsTexts Texts() const;

    TMainForm* owner_;
    // The texts the dialog opened with: a save writes only what differs.
    SettingsTexts shown_;
};

} // namespace tavo

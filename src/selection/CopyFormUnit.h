#pragma once

#include "selection/CopyToFolder.h"
#include "ui_CopyFormUnit.h"

#include <QDialog>
#include <string>

namespace tavo {

class TMainForm;

// The copy dialog: copies every picture of the owner's selection list into
// one folder, each under its row number. Made by the main window for one
// modal run and destroyed after it.
class TCopyForm : public QDialog, public Ui::TCopyForm {
    Q_OBJECT

public:
    explicit TCopyForm(TMainForm* owner);
    ~TCopyForm() override;

    void FormCreate();
    void BrowseBtnClick();
    void CopyBtnClick();
    void CanceBtnClick();
    // Copies one picture; a failure becomes an entry in MsgBox and gives false.
    bool CopyOneFile(const std::string& source, const std::string& target, ExistingTarget existing);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TMainForm* owner_;
    // Set while a copy run lets paint events through: closing then would pull
    // the dialog out from under the run.
    bool copying_ = false;
};

} // namespace tavo

#pragma once

#include "core/selection/CopyToFolder.h"
#include "core/selection/SelectionList.h"
#include "ui_CopyFormUnit.h"

#include <QDialog>
#include <string>

namespace tavo {

// The copy dialog: copies every picture of the selection it is given into
// one folder, each under its row number. Made by the main window for one
// modal run and destroyed after it; it ends accepted once a run has copied
// every picture, and stays open with the failures in MsgBox otherwise.
class TCopyForm : public QDialog, public Ui::TCopyForm {
    Q_OBJECT

public:
    explicit TCopyForm(SelectionRows selection, QWidget* owner = nullptr);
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
    const SelectionRows selection_;
    // Set while a copy run lets paint events through: closing then would pull
    // the dialog out from under the run.
    bool copying_ = false;
};

} // namespace tavo

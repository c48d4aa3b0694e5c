#pragma once

#include "core/selection/CopyToFolder.h"
#include "core/selection/SelectionList.h"
#include "ui_CopyFormUnit.h"

#include <QDialog>
#include <string>

namespace tavo {

class CopyRun;

// The copy dialog: copies every picture of the selection it is given into
// one folder, each under its row number. Made by the main window for one
// modal run and destroyed after it; it ends accepted once a run has copied
// every picture and the target's file system has confirmed them, and stays
// open with the failures in MsgBox otherwise, or after a Cancel.
class TCopyForm : public QDialog, public Ui::TCopyForm {
    Q_OBJECT

public:
    explicit TCopyForm(SelectionRows selection, QWidget* owner = nullptr);
    ~TCopyForm() override;

    void FormCreate();
    void BrowseBtnClick();
    void CopyBtnClick();
    void CanceBtnClick();

    // During a run stops it (Cancel, Escape); else closes the dialog.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const SelectionRows selection_;
    // Set during a copy run, which lets the window's events through: a
    // Cancel, the close box or Escape then stop the run instead of closing.
    CopyRun* run_ = nullptr;
};

} // namespace tavo

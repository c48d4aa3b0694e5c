#pragma once

#include "browser/ThumbnailPage.h"
#include "ui_MainFormUnit.h"

#include <QWidget>
#include <memory>
#include <string>

namespace tavo {

// The main window. Its controls come from MainFormUnit.ui under their form
// names; its handlers tie them together and call the program's logic.
class TMainForm : public QWidget, public Ui::TMainForm {
    Q_OBJECT

public:
    // Builds the window (the constructor) and then runs its created event,
    // whose errors are reported like any handler's.
    static std::unique_ptr<TMainForm> Create();
    ~TMainForm() override;

    void FormCreate();
    void FormClose();
    void TabSet1Change(int NewTab, bool& AllowChange);
    void DriveComboBox1Change();
    void DirectoryListBox1Change();

    // The picture pages' toolbars (MainFormPictures.cpp).
    void PVOpenAppBtnClick();
    void PVFitSizeBtnClick();
    void PVFullSizeBtnClick();
    void PVP90BtnClick();
    void PVN90BtnClick();
    void SVOpenAppBtnClick();
    void SVFitSizeBtnClick();
    void SVFullSizeBtnClick();
    void SVP90BtnClick();
    void SVN90BtnClick();

protected:
    explicit TMainForm(QWidget* parent = nullptr);
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyDesignedLook();
    void ConnectHandlers();
    void ConnectPictureHandlers();

    std::unique_ptr<tavo::PageLines> PageLines;
    int ThumbWidth = 0;
    int ThumbHeight = 0;
    int ThumbsPerRow = 0;
    std::string DefaultFolder;
    int SelectedRow = 0;
};

} // namespace tavo

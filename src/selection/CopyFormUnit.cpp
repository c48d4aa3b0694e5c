/*
 * Runs the dialog that copies the files named in the owner's SelectedGrid into one folder. The
 * constructor sets up the widgets, connects the buttons and fills the list through FormCreate.
 * BrowseBtnClick puts a folder into DirTXT; CopyBtnClick reads it from there and walks the grid
 * again, not the displayed list. While copying_ is set, closeEvent refuses to close the form.
 */
#include "selection/CopyFormUnit.h"

#include "app/MainFormUnit.h"
#include "platform/AppError.h"
#include "platform/ErrorGuard.h"
#include "platform/FileText.h"
#include "platform/FixedDialog.h"
#include "platform/FolderChooser.h"
#include "platform/FolderEntries.h"
#include "platform/MessageBox.h"
#include "selection/CopyToFolder.h"
#include "selection/DialogGlyphs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPixmap>

namespace tavo {

TCopyForm::TCopyForm(TMainForm* owner)
    : QDialog(owner)
    , owner_(owner)
{
    setupUi(this);
    SetUpFixedDialog(*this, *Image1);
    CopyBtn->setIcon(QPixmap::fromImage(CopyPagesGlyph()));
    CanceBtn->setIcon(QPixmap::fromImage(RedCrossGlyph()));
    QPalette memo = MsgBox->palette();
    // Gives the message area the window's own background colour in place of the usual text field
    // one.
    memo.setColor(QPalette::Base, memo.color(QPalette::Window));
    MsgBox->setPalette(memo);

    connect(BrowseBtn, &QPushButton::clicked, this, GuardedSlot([this](bool) { BrowseBtnClick(); }));
    connect(CopyBtn, &QPushButton::clicked, this, GuardedSlot([this](bool) { CopyBtnClick(); }));
    connect(CanceBtn, &QPushButton::clicked, this, GuardedSlot([this](bool) { CanceBtnClick(); }));
    Guarded([this] { FormCreate(); });
}

TCopyForm::~TCopyForm() = default;

void TCopyForm::FormCreate()
{
    HelpTxt->setText(QStringLiteral("此步驟將會把以下檔案複製到你所指定的目錄裡，請按\n"
                                    "下〔瀏覽〕選擇你的目錄。然後按下〔複製〕開始複製\n"
                                    "檔案；或按下〔取消〕關閉此視窗。"));
    const StringGrid& grid = *owner_->SelectedGrid;
    // Row 0 is passed over, and rows with an empty name are left out of the list.
    for (int row = 1; row < grid.RowCount(); ++row) {
        const QString name = grid.Cell(0, row);
        if (!name.isEmpty())
            FileList->addItem(DisplayText(EncodeFileBytes(name)));
    }
}

void TCopyForm::BrowseBtnClick()
{
    if (const auto folder = ChooseFolder(this, "/", FolderCreation::AfterAsking))
        DirTXT->setText(DecodeFileBytes(*folder));
}

void TCopyForm::CopyBtnClick()
{
    const QString folderText = DirTXT->text();
    if (folderText.isEmpty())
        return;
    const std::string folder = EncodeFileBytes(folderText);
    // Reporting success after copying nothing would hide the mistake.
    if (!FolderExists(folder))
        throw AppError("The folder " + folder + " does not exist");

    const StringGrid& grid = *owner_->SelectedGrid;
    const int rowCount = grid.RowCount();
    PB->setMaximum(rowCount);
    copying_ = true;
    // Clears copying_ even when an exception leaves the loop; otherwise the form would go on
    // refusing to close.
    struct EndOfRun {
        bool& copying;
        ~EndOfRun() { copying = false; }
    } endOfRun { copying_ };
    for (int row = 1; row < rowCount; ++row) {
        const std::string name = EncodeFileBytes(grid.Cell(0, row));
        if (name.empty())
            continue;
        // Column 2 holds the source folder and column 0 the name. The target name is made with the
        // grid row, not a count of files: with row 2 empty, the files of rows 1 and 3 pass 1 and
        // 3.
        CopyOneFile(JoinPath(EncodeFileBytes(grid.Cell(2, row)), name), CopyTargetName(folder, row, name));
        PB->setValue(row);
        // Lets the bar paint; the user's input waits for the end of the run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Cleared before the message box, whose own event loop runs while this form is still open.
    copying_ = false;
    ShowMessage(QStringLiteral("複製完成！"));
    accept();
}

void TCopyForm::CanceBtnClick()
{
    reject();
}

void TCopyForm::CopyOneFile(const std::string& source, const std::string& target)
{
    // A failure is written to MsgBox and not thrown, so one file that cannot be copied does not
    // stop the rest.
    const std::error_code error = CopyFileReplacing(source, target);
    if (error)
        MsgBox->appendPlainText(DisplayText(CopyFailureEntry(error.message(), source)));
}

void TCopyForm::closeEvent(QCloseEvent* event)
{
    if (copying_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tavo

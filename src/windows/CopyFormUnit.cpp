/*
 * Runs the copy of a selection into a folder the user types or chooses. CopyBtnClick first plans
 * the whole run, asks once about names already taken, then copies picture by picture while the
 * progress bar repaints. Failures are collected in MsgBox and do not stop the run; only a run
 * without them accepts the dialog. The copying_ flag ties the run to closeEvent, which refuses to
 * close in the meantime.
 */
#include "windows/CopyFormUnit.h"

#include "controls/ErrorGuard.h"
#include "controls/FixedDialog.h"
#include "controls/FolderChooser.h"
#include "controls/Glyphs.h"
#include "controls/MessageBox.h"
#include "core/base/AppError.h"
#include "core/base/FileText.h"
#include "core/base/Translation.h"
#include "core/files/FolderEntries.h"
#include "core/selection/CopyToFolder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPixmap>
#include <utility>
#include <vector>

namespace tavo {

TCopyForm::TCopyForm(SelectionRows selection, QWidget* owner)
    : QDialog(owner)
    , selection_(std::move(selection))
{
    setupUi(this);
    SetUpFixedDialog(*this, *Image1);
    CopyBtn->setIcon(QPixmap::fromImage(CopyPagesGlyph()));
    CanceBtn->setIcon(QPixmap::fromImage(RedCrossGlyph()));
    QPalette memo = MsgBox->palette();
    memo.setColor(QPalette::Base, memo.color(QPalette::Window));
    MsgBox->setPalette(memo);

    // CopyBtnClick can throw AppError, and Qt does not support exceptions that leave a slot, so
    // the handlers are connected through GuardedSlot.
    connect(BrowseBtn, &QPushButton::clicked, this, GuardedSlot([this](bool) { BrowseBtnClick(); }));
    connect(CopyBtn, &QPushButton::clicked, this, GuardedSlot([this](bool) { CopyBtnClick(); }));
    connect(CanceBtn, &QPushButton::clicked, this, GuardedSlot([this](bool) { CanceBtnClick(); }));
    Guarded([this] { FormCreate(); });
}

TCopyForm::~TCopyForm() = default;

void TCopyForm::FormCreate()
{
    HelpTxt->setText(tr("此步驟將會把以下檔案複製到你所指定的目錄裡，請按\n"
                        "下〔瀏覽〕選擇你的目錄。然後按下〔複製〕開始複製\n"
                        "檔案；或按下〔取消〕關閉此視窗。"));
    for (const SelectionRow& picture : selection_.rows)
        FileList->addItem(DisplayText(picture.name));
}

void TCopyForm::BrowseBtnClick()
{
    // Without a chosen folder the text stays as it was.
    if (const auto folder = ChooseFolder(this, "/", FolderCreation::AfterAsking))
        DirTXT->setText(DecodeFileBytes(*folder));
}

void TCopyForm::CopyBtnClick()
{
    const QString folderText = DirTXT->text();
    if (folderText.isEmpty())
        return;
    // Back from the shown text to file system bytes, the reverse of the decoding in
    // BrowseBtnClick.
    const std::string folder = EncodeFileBytes(folderText);
    // Reporting success after copying nothing would hide the mistake.
    if (!FolderExists(folder))
        throw AppError(FillIn(tr("The folder %1 does not exist"), { folder }));

    struct Copy {
        int row;
        std::string source;
        std::string target;
        ExistingTarget existing;
    };
    // All targets are worked out before the first copy, so the question can give the full number
    // of taken names and a refusal leaves the folder untouched. With 3 of 10 names taken, those 3
    // carry Replace and the other 7 Keep.
    std::vector<Copy> copies;
    int taken = 0;
    for (const SelectionRow& picture : selection_.rows) {
        const std::string target = CopyTargetName(folder, picture.row, picture.name);
        const bool exists = PathTaken(target);
        taken += exists ? 1 : 0;
        copies.push_back({ picture.row, JoinPath(picture.folder, picture.name), target,
            exists ? ExistingTarget::Replace : ExistingTarget::Keep });
    }
    // Earlier files are replaced only when the user says so; a file that turns
    // up after the question is not among them.
    if (taken > 0
        && !AskQuestion(
            tr("目標資料夾中已有 %n 個同名檔案，要全部取代嗎？", nullptr, taken), tr("全部取代"), tr("取消")))
        return;

    // A run after one with failures starts afresh.
    MsgBox->clear();
    PB->setValue(0);
    PB->setMaximum(selection_.rowCount);
    copying_ = true;
    // Clears the flag even if the loop throws; left set, it would make closeEvent ignore every
    // later close.
    struct EndOfRun {
        bool& copying;
        ~EndOfRun() { copying = false; }
    } endOfRun { copying_ };
    int failures = 0;
    for (const Copy& copy : copies) {
        if (!CopyOneFile(copy.source, copy.target, copy.existing))
            ++failures;
        // The bar counts in row numbers, not in pictures copied: after row 5 with a rowCount of 10
        // it stands at 5, whether or not that copy worked.
        PB->setValue(copy.row);
        // Lets the bar paint; the user's input waits for the end of the run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Cleared before the messages and accept(), not just at scope end, so that a close arriving
    // from here on is no longer ignored.
    copying_ = false;
    if (failures > 0) {
        // The entries stay in view until the user closes the dialog.
        ShowMessage(tr("有 %n 張照片無法複製。", nullptr, failures), MessageIcon::Error);
        return;
    }
    ShowMessage(tr("複製完成！"));
    accept();
}

void TCopyForm::CanceBtnClick()
{
    reject();
}

// Takes the failure as an error code instead of an exception, so the loop in CopyBtnClick can
// count it and go on with the next picture.
bool TCopyForm::CopyOneFile(const std::string& source, const std::string& target, ExistingTarget existing)
{
    const std::error_code error = CopyFileTo(source, target, existing);
    if (error)
        MsgBox->appendPlainText(DisplayText(CopyFailureEntry(error.message(), source)));
    return !error;
}

void TCopyForm::closeEvent(QCloseEvent* event)
{
    // The request is dropped, not kept for later: the dialog must be closed again after the run.
    if (copying_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tavo

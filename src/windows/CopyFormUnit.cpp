#include "windows/CopyFormUnit.h"

#include "controls/ErrorGuard.h"
#include "controls/FixedDialog.h"
#include "controls/FolderChooser.h"
#include "controls/Glyphs.h"
#include "controls/MessageBox.h"
#include "core/base/AppError.h"
#include "core/base/FileText.h"
#include "core/base/ScopedOverride.h"
#include "core/base/SizeText.h"
#include "core/base/Translation.h"
#include "core/files/FileDescriptor.h"
#include "core/files/FileSystemKind.h"
#include "core/files/FolderEntries.h"
#include "core/selection/CopyPlan.h"
#include "core/selection/CopyRun.h"
#include "core/selection/CopyToFolder.h"
#include "windows/CopyRunReport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPixmap>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tavo {
namespace {

// Room missing, rounded up to the tenth of a megabyte shown: never "0.0Mb".
std::string MissingRoomText(std::uint64_t bytes)
{
    const double tenths = std::ceil(static_cast<double>(bytes) / (1048576.0 / 10));
    return MegabytesText(tenths * (1048576.0 / 10));
}

class DisabledDuringRun {
public:
    explicit DisabledDuringRun(std::initializer_list<QWidget*> controls)
        : controls_(controls)
    {
        for (QWidget* control : controls_)
            control->setEnabled(false);
    }
    ~DisabledDuringRun()
    {
        for (QWidget* control : controls_)
            control->setEnabled(true);
    }
    DisabledDuringRun(const DisabledDuringRun&) = delete;
    DisabledDuringRun& operator=(const DisabledDuringRun&) = delete;

private:
    std::vector<QWidget*> controls_;
};

} // namespace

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
    const std::string folder = EncodeFileBytes(folderText);
    // Reporting success after copying nothing would hide the mistake.
    if (!FolderExists(folder))
        throw AppError(FillIn(tr("The folder %1 does not exist"), { folder }));
    const FileDescriptor target(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (target.Get() < 0)
        throw AppError(FillIn(tr("The folder %1 cannot be opened: %2"), { folder, std::strerror(errno) }));

    // What a killed run left takes room and is no picture.
    RemoveLeftoverCopies(folder);
    CopyPlan plan = PlanCopies(selection_, folder, FileSystemKindOf(target.Get()));
    const auto taken
        = std::count_if(plan.copies.begin(), plan.copies.end(), [](const PlannedCopy& copy) { return copy.taken; });
    // Earlier files are replaced only when the user says so; a file that turns
    // up after the question is not among them.
    if (taken > 0) {
        const Choice choice
            = AskChoice(tr("目標資料夾中已有 %n 個同名檔案，要全部取代嗎？", nullptr, static_cast<int>(taken)),
                tr("全部取代"), tr("略過這些"), tr("取消"));
        if (choice == Choice::Last)
            return;
        if (choice == Choice::Second)
            plan.copies.erase(std::remove_if(plan.copies.begin(), plan.copies.end(),
                                  [](const PlannedCopy& copy) { return copy.taken; }),
                plan.copies.end());
    }
    // Before the first byte: a run that cannot fit would fill the target and
    // fail picture by picture.
    const FreeRoom room = FreeRoomOf(target.Get());
    const std::uint64_t needed = RoomNeeded(plan.copies, room.block);
    if (needed > room.bytes)
        throw AppError(FillIn(tr("There is not enough free space in %1 for the copies: %2 more is needed"),
            { folder, MissingRoomText(needed - room.bytes) }));

    // A run after one with failures starts afresh.
    MsgBox->clear();
    PB->setValue(0);
    PB->setMaximum(selection_.rowCount);
    std::vector<CopyJob> jobs;
    for (const PlannedCopy& copy : plan.copies)
        jobs.push_back({ copy.source, copy.target, copy.existing });
    CopyRunReport report(*PB, *MsgBox, std::move(plan.copies));
    for (const PlannedCopy& copy : plan.tooLarge)
        report.AddFailure(
            QCoreApplication::translate("CopyToFolder", "File too large for the FAT file system of the target")
                .toStdString(),
            copy.source);
    {
        // Only Cancel answers during a run.
        const DisabledDuringRun locked({ DirTXT, BrowseBtn, CopyBtn, FileList });
        CopyRun run(target.Get(), std::move(jobs), report.Events());
        report.Attach(&run);
        const ScopedOverride<CopyRun*> running(run_, &run);
        // Ends when the run has flushed, or when the application quits (a
        // signal to end it): then the run is cancelled and waited for as it
        // goes, so its partial copy is gone before the process is.
        QEventLoop loop;
        connect(&report, &CopyRunReport::Finished, &loop, &QEventLoop::quit);
        loop.exec();
        report.Attach(nullptr);
    }
    if (!report.IsFinished())
        return;
    const int failures = report.Failures();
    if (report.Cancelled()) {
        ShowMessage(DisplayText(FillIn(tr("複製已取消：已複製 %1 張照片，共 %2 張。"),
            { std::to_string(report.Copied()), std::to_string(selection_.rows.size()) })));
        return;
    }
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

void TCopyForm::reject()
{
    if (run_)
        run_->Cancel();
    else
        QDialog::reject();
}

void TCopyForm::closeEvent(QCloseEvent* event)
{
    if (run_) {
        run_->Cancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tavo

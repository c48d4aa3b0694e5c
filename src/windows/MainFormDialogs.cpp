#include "windows/MainFormUnit.h"

#include "controls/ErrorGuard.h"
#include "core/selection/SelectionList.h"
#include "windows/CopyFormUnit.h"
#include "windows/IniFormUnit.h"

namespace tavo {

void TMainForm::ConnectDialogHandlers()
{
    connect(SetupBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { SetupBtnClick(); }));
    connect(CopyBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { CopyBtnClick(); }));
}

// Each dialog lives for one modal run and is destroyed when it returns.
void TMainForm::SetupBtnClick()
{
    TINIForm form(Settings(), this);
    form.exec();
    // Nothing is rebuilt: the page takes the new sizes at its next build.
    if (const auto& saved = form.SavedSettings())
        SetSettings(*saved);
}

void TMainForm::CopyBtnClick()
{
    TCopyForm form(Selection.Rows(), this);
    form.exec();
}

} // namespace tavo

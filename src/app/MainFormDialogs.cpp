#include "app/MainFormUnit.h"

#include "platform/ErrorGuard.h"
#include "selection/CopyFormUnit.h"
#include "settings/IniFormUnit.h"

namespace tavo {

void TMainForm::ConnectDialogHandlers()
{
    connect(SetupBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { SetupBtnClick(); }));
    connect(CopyBtn, &QToolButton::clicked, this, GuardedSlot([this](bool) { CopyBtnClick(); }));
}

// Each dialog lives for one modal run and is destroyed when it returns.
void TMainForm::SetupBtnClick()
{
    TINIForm form(this);
    form.exec();
}

void TMainForm::CopyBtnClick()
{
    TCopyForm form(this);
    form.exec();
}

} // namespace tavo

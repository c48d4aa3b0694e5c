#include "app/MainFormUnit.h"

namespace tavo {

void TMainForm::ConnectDialogHandlers()
{
}

} // namespace tavo

/*
 * Gives TMainForm a selection step that makes no signal connections.
 */
#include "app/MainFormUnit.h"

namespace tavo {

void TMainForm::ConnectSelectionHandlers()
{
}

} // namespace tavo

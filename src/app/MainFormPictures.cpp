#include "app/MainFormUnit.h"

namespace tavo {

void TMainForm::ConnectPictureHandlers()
{
}

} // namespace tavo

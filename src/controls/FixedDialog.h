#pragma once

#include "controls/Glyphs.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>

namespace tavo {

// Our dialogs' frame: a title and a close button, the size they were
// designed at, and the program's emblem in emblem.
inline void SetUpFixedDialog(QDialog& dialog, QLabel& emblem)
{
    dialog.setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setFixedSize(dialog.size());
    emblem.setPixmap(QPixmap::fromImage(ApplicationEmblem()));
}

} // namespace tavo

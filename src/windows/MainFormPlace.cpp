#include "windows/MainFormUnit.h"

#include "core/base/AppError.h"
#include "core/base/Translation.h"
#include "core/files/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace tavo {

void TMainForm::ApplyWindowPlace(const IniFile& settingsFile)
{
    // The left panel keeps its controls whole: the drive box and the gear
    // end at its right edge.
    Panel1->setMinimumWidth(Panel2->childrenRect().right() + 1);

    const WindowPlace defaults { QRect(pos(), size()), true, DesignedLeftPanel };
    Place = ReadWindowPlace(settingsFile, defaults);
    const WindowPlace& place = Place.place;

    // Within the screen it opens on, whatever that screen or its scale
    // became since, and no smaller than the layouts allow, so the place
    // fitted is the one shown.
    QScreen* screen = QGuiApplication::screenAt(place.restored.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect wanted(place.restored.topLeft(), place.restored.size().expandedTo(minimumSizeHint()));
    // Its frame too, where the platform knows it before the window shows.
    create();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (screen)
        setGeometry(FitIntoArea(wanted, screen->availableGeometry().marginsRemoved(frame)));
    // The place before the state: a place given to a maximised window ends
    // its maximised state, and maximising keeps the place to go back to.
    if (place.maximised)
        setWindowState(Qt::WindowMaximized);

    // The splitter shares out the width it has by the sizes it is given:
    // that width must be the laid-out one. What the window gains later goes
    // to the right side.
    layout()->activate();
    const int shared = Splitter1->width() - Splitter1->handleWidth();
    Splitter1->setSizes({ place.leftPanel, std::max(shared - place.leftPanel, 0) });
}

void TMainForm::KeepWindowPlace()
{
    const WindowPlace now { normalGeometry(), windowState().testFlag(Qt::WindowMaximized),
        Splitter1->sizes().value(0) };
    try {
        SaveWindowPlace(PlaceFile, Place, now);
    } catch (const AppError& error) {
        // The window is going: a message box now would stop its close for
        // what is only its place. A settings file kept read-only stays so.
        const std::string line = FillIn(tr("the window's place is not kept: %1"), { error.what() });
        std::fprintf(stderr, "TAVOPhoto: %s\n", line.c_str());
    }
}

} // namespace tavo

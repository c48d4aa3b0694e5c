#include "windows/WindowPlaceKeeper.h"

#include "core/base/AppError.h"
#include "core/base/Translation.h"
#include "core/files/IniFile.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace tavo {

WindowPlaceKeeper::WindowPlaceKeeper(std::string settingsPath)
    : settingsPath_(std::move(settingsPath))
{
}

void WindowPlaceKeeper::Apply(QWidget& window, QSplitter& splitter, const IniFile& settingsFile, int designedLeftPanel)
{
    const WindowPlace defaults { QRect(window.pos(), window.size()), true, designedLeftPanel };
    stored_ = ReadWindowPlace(settingsFile, defaults);
    const WindowPlace& place = stored_.place;

    // Within the screen it opens on, whatever that screen or its scale
    // became since, and no smaller than the layouts allow, so the place
    // fitted is the one shown.
    QScreen* screen = QGuiApplication::screenAt(place.restored.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect wanted(place.restored.topLeft(), place.restored.size().expandedTo(window.minimumSizeHint()));
    // Its frame too, where the platform knows it before the window shows.
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    if (screen)
        window.setGeometry(FitIntoArea(wanted, screen->availableGeometry().marginsRemoved(frame)));
    // The place before the state: a place given to a maximised window ends
    // its maximised state, and maximising keeps the place to go back to.
    if (place.maximised)
        window.setWindowState(Qt::WindowMaximized);

    // The splitter shares out the width it has by the sizes it is given:
    // that width must be the laid-out one. What the window gains later goes
    // to the right side.
    window.layout()->activate();
    const int shared = splitter.width() - splitter.handleWidth();
    splitter.setSizes({ place.leftPanel, std::max(shared - place.leftPanel, 0) });
}

void WindowPlaceKeeper::Keep(const QWidget& window, const QSplitter& splitter) const
{
    const WindowPlace now { window.normalGeometry(), window.windowState().testFlag(Qt::WindowMaximized),
        splitter.sizes().value(0) };
    try {
        SaveWindowPlace(settingsPath_, stored_, now);
    } catch (const AppError& error) {
        // The window is going: a message box now would stop its close for
        // what is only its place. A settings file kept read-only stays so.
        const std::string line
            = FillIn(QCoreApplication::translate("tavo::WindowPlaceKeeper", "the window's place is not kept: %1"),
                { error.what() });
        std::fprintf(stderr, "TAVOPhoto: %s\n", line.c_str());
    }
}

} // namespace tavo

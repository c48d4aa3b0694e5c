#pragma once

#include <QString>
#include <Qt>

namespace tavo {

// What the user asks of a picture view by key, wheel or mouse, besides its
// toolbar's buttons.
enum class ViewerCommand {
    None,
    Next, // the next picture of the thumbnail page
    Previous,
    First,
    Last,
    ZoomIn, // a step, around the pointer
    ZoomOut,
    ActualSize, // as the 1:1 button
    Fit, // as the Fit button
    TurnCounterClockwise, // as the turn buttons
    TurnClockwise,
    ToggleFit, // 1:1 when fitted or zoomed, else Fit
    FullScreen, // into full screen and out again
    Back, // out of full screen, else to the thumbnail page
};

// The command of a key pressed on a picture view, or None. Shift and the
// keypad do not matter (a "+" may need Shift); with Ctrl, Alt or Meta no key
// is a command, so those combinations stay the desktop's.
ViewerCommand ViewerKeyCommand(int key, Qt::KeyboardModifiers modifiers);

// The keys of a command as a hint shows them: "F, 0"; empty when it has none.
QString ViewerCommandKeys(ViewerCommand command);

// A button's hint followed by the keys of its command, "hint (keys)", or the
// hint alone when the command has no key.
QString HintWithKeys(const QString& hint, ViewerCommand command);

} // namespace tavo

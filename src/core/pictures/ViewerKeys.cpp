/*
 * Turns a pressed key into a viewer command, and a command back into the key names that a button's
 * hint shows. Both directions scan the same constant table from top to bottom, so the order of its
 * rows is also the order of the names in a hint. Nothing here keeps state between calls.
 */
#include "core/pictures/ViewerKeys.h"

namespace tavo {
namespace {

struct KeyBinding {
    // Give a key one row only: the lookup stops at the first match, while the hints would name the
    // key under both commands.
    int key;
    ViewerCommand command;
    const char* shown; // in a hint; nullptr for a second name of a shown key
};

// One table for the map and the hints, so a hint never names a key that
// does something else.
constexpr KeyBinding Bindings[] = {
    { Qt::Key_Right, ViewerCommand::Next, "→" },
    { Qt::Key_PageDown, ViewerCommand::Next, "Page Down" },
    { Qt::Key_Space, ViewerCommand::Next, "Space" },
    { Qt::Key_Left, ViewerCommand::Previous, "←" },
    { Qt::Key_PageUp, ViewerCommand::Previous, "Page Up" },
    { Qt::Key_Backspace, ViewerCommand::Previous, "Backspace" },
    { Qt::Key_Home, ViewerCommand::First, "Home" },
    { Qt::Key_End, ViewerCommand::Last, "End" },
    { Qt::Key_Plus, ViewerCommand::ZoomIn, "+" },
    // "=" is "+" without Shift on many keyboards.
    { Qt::Key_Equal, ViewerCommand::ZoomIn, nullptr },
    { Qt::Key_Minus, ViewerCommand::ZoomOut, "-" },
    { Qt::Key_1, ViewerCommand::ActualSize, "1" },
    { Qt::Key_F, ViewerCommand::Fit, "F" },
    { Qt::Key_0, ViewerCommand::Fit, "0" },
    { Qt::Key_BracketLeft, ViewerCommand::TurnCounterClockwise, "[" },
    { Qt::Key_BracketRight, ViewerCommand::TurnClockwise, "]" },
    { Qt::Key_F11, ViewerCommand::FullScreen, "F11" },
    { Qt::Key_Escape, ViewerCommand::Back, "Esc" },
};

} // namespace

ViewerCommand ViewerKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return ViewerCommand::None;
    for (const KeyBinding& binding : Bindings) {
        if (binding.key == key)
            return binding.command;
    }
    return ViewerCommand::None;
}

QString ViewerCommandKeys(ViewerCommand command)
{
    QString keys;
    for (const KeyBinding& binding : Bindings) {
        // ZoomIn gives "+" alone, as the row for "=" has no shown name. ToggleFit has no row at
        // all, so its text stays empty and HintWithKeys returns the hint unchanged.
        if (binding.command != command || !binding.shown)
            continue;
        if (!keys.isEmpty())
            keys += QLatin1String(", ");
        // The arrows lie outside Latin-1, so the names must be decoded as UTF-8.
        keys += QString::fromUtf8(binding.shown);
    }
    return keys;
}

QString HintWithKeys(const QString& hint, ViewerCommand command)
{
    const QString keys = ViewerCommandKeys(command);
    return keys.isEmpty() ? hint : hint + QLatin1String(" (") + keys + QLatin1Char(')');
}

} // namespace tavo

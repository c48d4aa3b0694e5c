/*
 * Pins down two lookups of the viewer: from a key and its modifiers to a ViewerCommand, and from a
 * command to the key names added to a button's hint. Both tests walk a table of cases and call a
 * free function for each, so nothing is shared between cases and their order is free.
 */
#include "core/pictures/ViewerKeys.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

using C = ViewerCommand;

TEST(ViewerKeysTest, EachKeyHasItsCommandAndCtrlAltOrMetaLeaveItToTheDesktop)
{
    // Shift and the keypad flag leave a command as it is, while Control, Alt or Meta turn even a
    // bound key into None: F with Shift is still Fit, F with Alt is not.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        ViewerCommand command;
    } cases[] = {
        { Qt::Key_Right, {}, C::Next },
        { Qt::Key_PageDown, {}, C::Next },
        { Qt::Key_Space, {}, C::Next },
        { Qt::Key_Left, {}, C::Previous },
        { Qt::Key_PageUp, {}, C::Previous },
        { Qt::Key_Backspace, {}, C::Previous },
        { Qt::Key_Home, {}, C::First },
        { Qt::Key_End, {}, C::Last },
        // "+" is Shift + "=" on many keyboards, and also on the keypad.
        { Qt::Key_Plus, Qt::ShiftModifier, C::ZoomIn },
        { Qt::Key_Plus, Qt::KeypadModifier, C::ZoomIn },
        { Qt::Key_Equal, {}, C::ZoomIn },
        { Qt::Key_Minus, Qt::KeypadModifier, C::ZoomOut },
        { Qt::Key_1, {}, C::ActualSize },
        { Qt::Key_F, {}, C::Fit },
        { Qt::Key_F, Qt::ShiftModifier, C::Fit },
        { Qt::Key_0, {}, C::Fit },
        { Qt::Key_BracketLeft, {}, C::TurnCounterClockwise },
        { Qt::Key_BracketRight, {}, C::TurnClockwise },
        { Qt::Key_F11, {}, C::FullScreen },
        { Qt::Key_Escape, {}, C::Back },
        { Qt::Key_Up, {}, C::None },
        { Qt::Key_2, {}, C::None },
        { Qt::Key_A, {}, C::None },
        { Qt::Key_Right, Qt::ControlModifier, C::None },
        { Qt::Key_Plus, Qt::ControlModifier, C::None },
        { Qt::Key_F, Qt::AltModifier, C::None },
        { Qt::Key_Space, Qt::MetaModifier, C::None },
    };
    // std::hex stays set on the stream, so the modifiers are printed in hexadecimal too.
    for (const auto& c : cases) {
        EXPECT_EQ(ViewerKeyCommand(c.key, c.modifiers), c.command)
            << "key 0x" << std::hex << c.key << " modifiers 0x" << c.modifiers.toInt();
    }
}

TEST(ViewerKeysTest, AHintNamesTheKeysOfItsCommandAfterTheFormsText)
{
    const QString hint = QString::fromUtf8("放大至可顯示範圍");
    // The hint does not list every key that works: Key_Equal zooms in as well, yet only + is
    // shown.
    const struct {
        ViewerCommand command;
        const char* shown;
    } cases[] = {
        { C::Fit, "放大至可顯示範圍 (F, 0)" },
        { C::ActualSize, "放大至可顯示範圍 (1)" },
        { C::TurnCounterClockwise, "放大至可顯示範圍 ([)" },
        { C::TurnClockwise, "放大至可顯示範圍 (])" },
        { C::ZoomIn, "放大至可顯示範圍 (+)" },
        { C::Next, "放大至可顯示範圍 (→, Page Down, Space)" },
        // No key: the hint as it was.
        { C::ToggleFit, "放大至可顯示範圍" },
        { C::None, "放大至可顯示範圍" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HintWithKeys(hint, c.command).toStdString(), c.shown);
}

} // namespace
} // namespace tavo

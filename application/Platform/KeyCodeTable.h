#pragma once

#include <QtGlobal>
#include <qnamespace.h>

#include <optional>

// macOS virtual key codes the program's key handling names.
namespace MacKeyCode {
enum : quint16 {
    ReturnKey = 36,
    SpaceKey = 49,
    DeleteKey = 51,
    EscapeKey = 53,
    EnterKey = 76,
    F6Key = 97,
    F3Key = 99,
    F10Key = 109,
    F12Key = 111,
    F4Key = 118,
    LeftArrowKey = 123,
    RightArrowKey = 124,
    DownArrowKey = 125,
    UpArrowKey = 126,
};
} // namespace MacKeyCode

// The one table between macOS virtual key codes, in which the program's key handling
// is written, and Qt keys; and between macOS modifier flags and Qt modifiers. Keys
// outside the table have no code.
class KeyCodeTable
{
public:
    // The Command flag; Ctrl stands for it here.
    static constexpr quint64 CommandFlag = 0x100000;

    static std::optional<Qt::Key> qtKey(quint16 keyCode);
    static std::optional<quint16> keyCode(Qt::Key key);

    // Only Command is carried over; other flags have no Qt counterpart here.
    static Qt::KeyboardModifiers qtModifiers(quint64 modifierFlags);
    static quint64 modifierFlags(Qt::KeyboardModifiers modifiers);
};

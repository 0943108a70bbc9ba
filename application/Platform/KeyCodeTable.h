#pragma once

#include <QtGlobal>
#include <qnamespace.h>

#include <optional>

// The one table between the design's virtual key codes and Qt keys, and between its
// modifier flags and Qt modifiers. Keys outside the table have no code.
class KeyCodeTable
{
public:
    // The design's Command flag; it stands for Ctrl here.
    static constexpr quint64 CommandFlag = 0x100000;

    static std::optional<Qt::Key> qtKey(quint16 keyCode);
    static std::optional<quint16> keyCode(Qt::Key key);

    // Only Command is carried over; other flags have no Qt counterpart here.
    static Qt::KeyboardModifiers qtModifiers(quint64 modifierFlags);
    static quint64 modifierFlags(Qt::KeyboardModifiers modifiers);
};

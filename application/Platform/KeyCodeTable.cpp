/*
 * Maps between macOS key codes and Qt keys by a linear search of one pair table in either
 * direction. Only the Command flag and Ctrl are carried between the two modifier systems.
 */
#include "Platform/KeyCodeTable.h"

namespace {

struct KeyPair
{
    quint16 code;
    Qt::Key key;
};

// Each code and each key appears once, so either search finds at most one pair and the two lookups
// invert each other.
constexpr KeyPair Table[] = {
    {0, Qt::Key_A},
    {36, Qt::Key_Return},
    {48, Qt::Key_Tab},
    {49, Qt::Key_Space},
    {51, Qt::Key_Backspace},
    {53, Qt::Key_Escape},
    {76, Qt::Key_Enter},
    {122, Qt::Key_F1},
    {120, Qt::Key_F2},
    {99, Qt::Key_F3},
    {118, Qt::Key_F4},
    {96, Qt::Key_F5},
    {97, Qt::Key_F6},
    {98, Qt::Key_F7},
    {100, Qt::Key_F8},
    {101, Qt::Key_F9},
    {109, Qt::Key_F10},
    {111, Qt::Key_F12},
    {123, Qt::Key_Left},
    {124, Qt::Key_Right},
    {125, Qt::Key_Down},
    {126, Qt::Key_Up},
};

} // namespace

// Gives the key of the first pair with that code. A code outside the table gives nothing, and the
// caller must then drop or pass on the key.
std::optional<Qt::Key> KeyCodeTable::qtKey(quint16 keyCode)
{
    for (const KeyPair& pair : Table) {
        if (pair.code == keyCode)
            return pair.key;
    }
    return std::nullopt;
}

std::optional<quint16> KeyCodeTable::keyCode(Qt::Key key)
{
    for (const KeyPair& pair : Table) {
        if (pair.key == key)
            return pair.code;
    }
    return std::nullopt;
}

// Every other flag is ignored: CommandFlag together with a Shift flag gives ControlModifier alone.
Qt::KeyboardModifiers KeyCodeTable::qtModifiers(quint64 modifierFlags)
{
    return (modifierFlags & CommandFlag) ? Qt::ControlModifier : Qt::NoModifier;
}

// Ctrl with Shift gives CommandFlag alone, and no Ctrl gives 0.
quint64 KeyCodeTable::modifierFlags(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ControlModifier) ? CommandFlag : 0;
}

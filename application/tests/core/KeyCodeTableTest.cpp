/*
 * Checks the two-way mapping between numeric key codes and Qt::Key values and between modifier
 * flags and Qt keyboard modifiers, with codes and keys outside the table giving empty optionals.
 */
#include "Platform/KeyCodeTable.h"

#include <gtest/gtest.h>

TEST(KeyCodeTable, EveryListedCodeMapsToItsKeyAndBack)
{
    const std::pair<quint16, Qt::Key> cases[] = {
        {0, Qt::Key_A},       {36, Qt::Key_Return}, {48, Qt::Key_Tab},   {49, Qt::Key_Space},
        {51, Qt::Key_Backspace}, {53, Qt::Key_Escape}, {76, Qt::Key_Enter}, {122, Qt::Key_F1},  {120, Qt::Key_F2},
        {99, Qt::Key_F3},     {118, Qt::Key_F4},    {96, Qt::Key_F5},    {97, Qt::Key_F6},
        {98, Qt::Key_F7},     {100, Qt::Key_F8},    {101, Qt::Key_F9},   {109, Qt::Key_F10},
        {111, Qt::Key_F12},   {123, Qt::Key_Left},  {124, Qt::Key_Right}, {125, Qt::Key_Down},
        {126, Qt::Key_Up},
    };
    // Each pair is checked in both directions, so no two listed codes may share a key.
    for (const auto& [code, key] : cases) {
        EXPECT_EQ(KeyCodeTable::qtKey(code), key) << code;
        EXPECT_EQ(KeyCodeTable::keyCode(key), code) << code;
    }
}

TEST(KeyCodeTable, KeysOutsideTheTableHaveNoCode)
{
    // Keys and codes missing from the table give an empty optional rather than a default.
    for (Qt::Key key : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F11, Qt::Key_B})
        EXPECT_FALSE(KeyCodeTable::keyCode(key).has_value()) << key;
    for (quint16 code : {quint16(52), quint16(116), quint16(103), quint16(65535)})
        EXPECT_FALSE(KeyCodeTable::qtKey(code).has_value()) << code;
}

TEST(KeyCodeTable, CommandIsCtrl)
{
    EXPECT_EQ(KeyCodeTable::qtModifiers(KeyCodeTable::CommandFlag), Qt::ControlModifier);
    // Only the command flag maps to Ctrl: the extra bit 0x20000 is dropped, alone it gives no
    // modifier, and Shift yields no flag at all.
    EXPECT_EQ(KeyCodeTable::qtModifiers(KeyCodeTable::CommandFlag | 0x20000), Qt::ControlModifier);
    EXPECT_EQ(KeyCodeTable::qtModifiers(0x20000), Qt::NoModifier);
    EXPECT_EQ(KeyCodeTable::modifierFlags(Qt::ControlModifier), KeyCodeTable::CommandFlag);
    EXPECT_EQ(KeyCodeTable::modifierFlags(Qt::ControlModifier | Qt::ShiftModifier), KeyCodeTable::CommandFlag);
    EXPECT_EQ(KeyCodeTable::modifierFlags(Qt::ShiftModifier), 0u);
}

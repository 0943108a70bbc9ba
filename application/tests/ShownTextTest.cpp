#include "Trade/GUI_Layer/Controls/ShownText.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A text replaces the shown one only when it is real and new; the label helper and the views'
// own setters follow the same answer.
TEST(ShownText, OnlyARealNewTextReplacesTheShownOne)
{
    const struct
    {
        QString text;
        bool replaces;
    } cases[] = {
        {u"浦发银行"_s, true}, {u"甲"_s, false}, {u""_s, false}, {u"NULL"_s, false}, {u"NUL"_s, false}, {u"NULLS"_s, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownText::replaces(u"甲"_s, c.text), c.replaces) << c.text.toStdString();
        QLabel label(u"甲"_s);
        ShownText::setIfReal(&label, c.text);
        EXPECT_EQ(label.text(), c.replaces ? c.text : u"甲"_s) << c.text.toStdString();
    }
    ShownText::setIfReal(nullptr, u"浦发银行"_s);
}

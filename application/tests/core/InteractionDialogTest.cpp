#include "Trade/InteractionDialog.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QVariantMap withMessage(QVariantMap reply, const QString& message = u"请确认"_s)
{
    reply.insert(u"retmsg"_s, message);
    return reply;
}

} // namespace

TEST(InteractionDialog, AReplyAsksForADialogOnlyWithAUsableMarkerAndMessage)
{
    struct Case
    {
        QVariantMap reply;
        bool asks;
    };
    const Case cases[] = {
        {{{u"retmsg"_s, u"only a message"_s}}, false},
        {withMessage({{u"show_modal"_s, u"1"_s}}), true},
        {withMessage({{u"show_yesno"_s, u"0"_s}}), true},
        {withMessage({{u"interact_jk"_s, u"x"_s}}), true},
        {withMessage({{u"action_yes"_s, u"next_req"_s}}), true},
        {withMessage({{u"action_no"_s, u"pop_url"_s}}), true},
        {withMessage({{u"show_modal"_s, u"NULL"_s}, {u"interact_jk"_s, u"NUL"_s}, {u"action_yes"_s, u""_s}}), false},
        {{{u"show_modal"_s, u"1"_s}}, false},
        {withMessage({{u"show_modal"_s, u"1"_s}}, u"NULL"_s), false},
        {{}, false},
    };
    for (const Case& one : cases)
        EXPECT_EQ(InteractionDialog::fromReply(one.reply, QString()).has_value(), one.asks) << one.reply.keys().join(u',').toStdString();
}

TEST(InteractionDialog, MessageLosesItsTagAndTakesLineFeeds)
{
    const QString backslashN = u"\\n"_s;
    EXPECT_EQ(InteractionDialog::cleanMessage(u"[tag]first"_s + backslashN + u"second"_s), u"first\nsecond"_s);
    EXPECT_EQ(InteractionDialog::cleanMessage(u"a]b]c"_s), u"b]c"_s) << "only the first ] counts";
    EXPECT_EQ(InteractionDialog::cleanMessage(u"no tag"_s), u"no tag"_s);
    EXPECT_EQ(InteractionDialog::cleanMessage(u"trailing]"_s), u""_s);
    EXPECT_EQ(InteractionDialog::cleanMessage(u"\\x\\"_s), u"\\x\\"_s) << "other backslashes stay";
}

TEST(InteractionDialog, StyleWordFromTheKeysAndTheMessage)
{
    struct Case
    {
        QVariantMap keys;
        QString message;
        quint64 style;
    };
    const Case cases[] = {
        {{}, u"HTTP://x"_s, 0x40},
        {{}, u"a<HTML>b"_s, 0x20},
        {{}, u"http://x <html>"_s, 0x20},
        {{}, u"see http://x"_s, 0x80},
        {{}, u"plain"_s, 0x80},
        {{{u"show_yesno"_s, u"1"_s}}, u"plain"_s, 0x81},
        {{{u"show_check"_s, u"1"_s}, {u"check_relation"_s, u"2"_s}}, u"plain"_s, 0x02 | 0x08 | 0x80},
        {{{u"show_check"_s, u"1"_s}, {u"check_relation"_s, u"1"_s}}, u"plain"_s, 0x02 | 0x04 | 0x80},
        {{{u"check_relation"_s, u"3"_s}}, u"plain"_s, 0x80},
        {{{u"show_yesno"_s, u"x"_s}, {u"show_check"_s, u"0"_s}}, u"plain"_s, 0x80},
    };
    for (const Case& one : cases)
        EXPECT_EQ(InteractionDialog::styleWord(one.keys, one.message), one.style) << one.message.toStdString();
}

TEST(InteractionDialog, TitleFromCaptionThenDelegateThenFallback)
{
    const QVariantMap untitled = withMessage({{u"show_modal"_s, u"1"_s}});
    QVariantMap titled = untitled;
    titled.insert(u"caption"_s, u"风险测评"_s);
    QVariantMap nullTitle = untitled;
    nullTitle.insert(u"caption"_s, u"NULL"_s);

    EXPECT_EQ(InteractionDialog::fromReply(titled, u"代理"_s)->title, u"风险测评"_s);
    EXPECT_EQ(InteractionDialog::fromReply(untitled, u"代理"_s)->title, u"代理"_s);
    EXPECT_EQ(InteractionDialog::fromReply(nullTitle, u"代理"_s)->title, u"代理"_s);
    EXPECT_EQ(InteractionDialog::fromReply(untitled, QString())->title, u"提示"_s);
    EXPECT_EQ(InteractionDialog::fromReply(untitled, u"NUL"_s)->title, u"提示"_s);
}

TEST(InteractionDialog, TextsPassThroughAndTheSecondActionNeedsTwoButtons)
{
    const QVariantMap reply = withMessage({{u"show_yesno"_s, u"0"_s},
                                           {u"yes_text"_s, u"同意"_s},
                                           {u"no_text"_s, u"不同意"_s},
                                           {u"check_text"_s, u"已阅读"_s},
                                           {u"action_no"_s, u"menu_jump"_s},
                                           {u"menu_jump"_s, u"806"_s}});
    std::optional<InteractionDialog> dialog = InteractionDialog::fromReply(reply, QString());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->yesText, u"同意"_s);
    EXPECT_EQ(dialog->noText, u"不同意"_s);
    EXPECT_EQ(dialog->checkText, u"已阅读"_s);
    EXPECT_FALSE(dialog->twoButtons);
    EXPECT_FALSE(dialog->noAction.isSet());

    QVariantMap twoButtons = reply;
    twoButtons.insert(u"show_yesno"_s, u"1"_s);
    dialog = InteractionDialog::fromReply(twoButtons, QString());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->twoButtons);
    EXPECT_EQ(dialog->noAction.kind, InteractionAction::Kind::JumpToMenu);
    EXPECT_EQ(dialog->noAction.menuId, 806);
}

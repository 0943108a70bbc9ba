/*
 * Builds an InteractionDialog from a trade reply using InteractionAction's readers. A reply
 * qualifies only with a dialog key and a message. The message is then cleaned, the texts copied,
 * the title chosen and the button actions read. Last, the style word is put together from the
 * flags and the kind of the cleaned message.
 */
#include "Trade/InteractionDialog.h"

#include "Trade/tools.h"

using namespace Qt::StringLiterals;

const QString InteractionDialog::FallbackTitle = u"提示"_s;

namespace {

bool asksForDialog(const QVariantMap& reply)
{
    // One usable key is enough; "show_modal" set to "1" alone qualifies.
    for (const char* key : {"show_modal", "show_yesno", "interact_jk", "action_yes", "action_no"}) {
        if (InteractionAction::replyHas(reply, key))
            return true;
    }
    return false;
}

QString titleOf(const QVariantMap& reply, const QString& delegateTitle)
{
    if (InteractionAction::replyHas(reply, "caption"))
        return InteractionAction::replyText(reply, "caption");
    // The delegate's title passes the same empty-text rule, so a delegate title of "NULL" also
    // falls back.
    return tools::isNilOrEmpty(delegateTitle) ? InteractionDialog::FallbackTitle : delegateTitle;
}

quint64 contentStyle(const QString& message)
{
    // HTML is checked first, so an address message that also holds "<html>" is styled as HTML
    // only.
    if (message.contains("<html>"_L1, Qt::CaseInsensitive))
        return InteractionDialog::StyleWholeHtml;
    if (message.startsWith("http://"_L1, Qt::CaseInsensitive))
        return InteractionDialog::StyleUrl;
    return InteractionDialog::StyleText;
}

} // namespace

std::optional<InteractionDialog> InteractionDialog::fromReply(const QVariantMap& reply, const QString& delegateTitle)
{
    if (!asksForDialog(reply) || !InteractionAction::replyHas(reply, "retmsg"))
        return std::nullopt;
    InteractionDialog dialog;
    // "0", an empty value or "abc" all read as 0 and give one button.
    dialog.twoButtons = InteractionAction::replyInteger(reply, "show_yesno") != 0;
    dialog.message = cleanMessage(InteractionAction::replyText(reply, "retmsg"));
    dialog.yesText = InteractionAction::replyText(reply, "yes_text");
    dialog.noText = InteractionAction::replyText(reply, "no_text");
    dialog.checkText = InteractionAction::replyText(reply, "check_text");
    dialog.title = titleOf(reply, delegateTitle);
    dialog.yesAction = InteractionAction::forButton(reply, true);
    if (dialog.twoButtons)
        dialog.noAction = InteractionAction::forButton(reply, false);
    // The kind is judged on the cleaned text, so a tag cut off by cleanMessage cannot affect it.
    dialog.style = styleWord(reply, dialog.message);
    return dialog;
}

QString InteractionDialog::cleanMessage(const QString& retmsg)
{
    QString message = retmsg;
    // "[A1]line\\nnext" becomes "line" followed by a line feed and "next" once the tag is cut.
    message.replace("\\n"_L1, "\n"_L1);
    const qsizetype tagEnd = message.indexOf(u']');
    // The cut is at the first "]" anywhere in the text, not only after a leading tag: "x]y" leaves
    // "y".
    if (tagEnd >= 0)
        message.remove(0, tagEnd + 1);
    return message;
}

quint64 InteractionDialog::styleWord(const QVariantMap& reply, const QString& message)
{
    quint64 style = 0;
    if (InteractionAction::replyInteger(reply, "show_yesno") != 0)
        style |= StyleYesNo;
    if (InteractionAction::replyInteger(reply, "show_check") != 0)
        style |= StyleCheckBox;
    const qint64 relation = InteractionAction::replyInteger(reply, "check_relation");
    // With "show_yesno" 1, "show_check" 1, "check_relation" 2 and a plain message, the word is
    // 0x01|0x02|0x08|0x80 = 0x8B.
    if (relation == 1)
        style |= StyleCheckGatesYes;
    else if (relation == 2)
        style |= StyleCheckGatesNo;
    return style | contentStyle(message);
}

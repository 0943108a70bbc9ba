/*
 * Turns the action name a reply gives for a dialog button into an InteractionAction. forButton
 * picks the reply key for the button, matches its text against four names and passes the reply to
 * the builder of that kind, which reads its own keys. The readers shared with InteractionDialog
 * all go through replyText, so a missing key reads as empty text, then as unusable or 0.
 */
#include "Trade/InteractionAction.h"

#include "Public/LeadingNumbers.h"
#include "Trade/tools.h"

using namespace Qt::StringLiterals;

namespace {

const QString FromHandlerKey = u"FromInteractHandler"_s;
const QString FlagKey = u"flag"_s;

} // namespace

QString InteractionAction::replyText(const QVariantMap& reply, const char* key)
{
    // A missing key gives an invalid QVariant, whose text is empty.
    return reply.value(QLatin1StringView(key)).toString();
}

bool InteractionAction::replyHas(const QVariantMap& reply, const char* key)
{
    return !tools::isNilOrEmpty(replyText(reply, key));
}

qint64 InteractionAction::replyInteger(const QVariantMap& reply, const char* key)
{
    return leadingInteger(replyText(reply, key));
}

InteractionAction InteractionAction::forButton(const QVariantMap& reply, bool firstButton)
{
    const QString action = replyText(reply, firstButton ? "action_yes" : "action_no");
    // The match is exact and case-sensitive, so "Next_Req" gives no action.
    if (action == "next_req"_L1)
        return nextRequest(reply);
    if (action == "try_again"_L1)
        return tryAgain(reply);
    if (action == "menu_jump"_L1)
        return menuJump(reply);
    if (action == "pop_url"_L1)
        return openPage(reply);
    return {};
}

InteractionAction InteractionAction::nextRequest(const QVariantMap& reply)
{
    const qint64 requestType = replyInteger(reply, "next_req");
    // A missing or non-numeric "next_req" reads as 0 and is rejected, as is a negative one.
    // "12abc" sends req_type 12.
    if (requestType < 1)
        return {};
    InteractionAction action;
    action.kind = Kind::SendRequest;
    // The type goes in as a number and the marker as the text "1".
    action.request.insert(u"req_type"_s, requestType);
    action.request.insert(FromHandlerKey, u"1"_s);
    if (replyHas(reply, "next_cmd"))
        action.request.insert(u"cmd"_s, replyText(reply, "next_cmd"));
    if (replyHas(reply, "next_flag"))
        action.request.insert(FlagKey, replyText(reply, "next_flag"));
    return action;
}

// Without a flag the repeat carries no "flag" key at all, rather than an empty one.
InteractionAction InteractionAction::tryAgain(const QVariantMap& reply)
{
    InteractionAction action;
    action.kind = Kind::SendRequest;
    if (replyHas(reply, "next_flag"))
        action.request.insert(FlagKey, replyText(reply, "next_flag"));
    action.request.insert(u"confirm"_s, u"1"_s);
    action.request.insert(u"try_again"_s, u"1"_s);
    action.request.insert(FromHandlerKey, u"1"_s);
    return action;
}

InteractionAction InteractionAction::menuJump(const QVariantMap& reply)
{
    InteractionAction action;
    action.kind = Kind::JumpToMenu;
    // The id is whatever integer "menu_jump" starts with.
    action.menuId = replyInteger(reply, "menu_jump");
    return action;
}

// The page opens only when the user presses the button, never while the dialog is prepared.
InteractionAction InteractionAction::openPage(const QVariantMap& reply)
{
    const QString address = tools::getBase64DecodeString(replyText(reply, "pop_url"));
    // An empty or "NULL" decoded address gives no action.
    if (tools::isNilOrEmpty(address))
        return {};
    InteractionAction action;
    action.kind = Kind::OpenPage;
    action.address = address;
    return action;
}

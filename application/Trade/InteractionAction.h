#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

// What one button of an interaction dialog does, read from the reply that asked for the dialog
// (values are texts; "NULL" and "NUL" count as empty):
// - "next_req": sends {"req_type": n, "FromInteractHandler": "1"}, with "cmd" and "flag" from
//   "next_cmd" and "next_flag" when they are there; nothing for n below 1;
// - "try_again": sends {"flag", "confirm": "1", "try_again": "1", "FromInteractHandler": "1"},
//   without "flag" when "next_flag" is empty;
// - "menu_jump": jumps to the menu id of "menu_jump";
// - "pop_url": opens the page of "pop_url" (the risk-assessment codec's Base64) when the user
//   presses the button; nothing when it does not decode.
// Any other action does nothing. Plain data, made on any thread.
struct InteractionAction
{
    enum class Kind { None, SendRequest, JumpToMenu, OpenPage };

    Kind kind = Kind::None;
    QVariantMap request;
    qint64 menuId = 0;
    // The decoded address; the opener takes only http and https ones.
    QString address;

    bool isSet() const { return kind != Kind::None; }

    // From "action_yes" for the first button, "action_no" for the second.
    static InteractionAction forButton(const QVariantMap& reply, bool firstButton);

    // The reply's text of the key; a value that is not text reads as its text form.
    static QString replyText(const QVariantMap& reply, const char* key);
    // Whether the text of the key is usable (the trade side's empty-text rule).
    static bool replyHas(const QVariantMap& reply, const char* key);
    // The integer the key's text starts with; 0 without one.
    static qint64 replyInteger(const QVariantMap& reply, const char* key);

private:
    static InteractionAction nextRequest(const QVariantMap& reply);
    static InteractionAction tryAgain(const QVariantMap& reply);
    static InteractionAction menuJump(const QVariantMap& reply);
    static InteractionAction openPage(const QVariantMap& reply);
};

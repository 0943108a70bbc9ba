#pragma once

#include "Trade/InteractionAction.h"

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

// The dialog a trade reply asks for, read from the reply's texts: title, cleaned message, the
// alert window's style word, the button and check-box texts and what each button does. Plain
// data; fromReply runs on any thread and costs no more than the reply's size.
struct InteractionDialog
{
    // Bits of the style word, the alert window's own.
    static constexpr quint64 StyleYesNo = 0x01;
    static constexpr quint64 StyleCheckBox = 0x02;
    static constexpr quint64 StyleCheckGatesYes = 0x04;
    static constexpr quint64 StyleCheckGatesNo = 0x08;
    static constexpr quint64 StyleWholeHtml = 0x20;
    static constexpr quint64 StyleUrl = 0x40;
    static constexpr quint64 StyleText = 0x80;

    QString title;
    QString message;
    quint64 style = 0;
    QString yesText;
    QString noText;
    QString checkText;
    bool twoButtons = false;
    InteractionAction yesAction;
    // Read only with two buttons.
    InteractionAction noAction;

    // None unless one of "show_modal", "show_yesno", "interact_jk", "action_yes", "action_no" is
    // usable and "retmsg" is too. The title is "caption", else the delegate's title, else "提示".
    static std::optional<InteractionDialog> fromReply(const QVariantMap& reply, const QString& delegateTitle);

    // Every backslash followed by the letter n becomes a line feed; then only what follows the
    // first "]" stays, when there is one.
    static QString cleanMessage(const QString& retmsg);
    // Buttons and check box from "show_yesno", "show_check" and "check_relation"; then the
    // message's kind: HTML when it holds "<html>", an address when it starts with "http://"
    // (either without regard to case), else plain text.
    static quint64 styleWord(const QVariantMap& reply, const QString& message);

    static const QString FallbackTitle;
};

/*
 * Turns key=value lines into a reply map, builds the interaction dialog from it, and traps when a
 * built dialog breaks its rules.
 */
#include "FuzzTarget.h"

#include "Trade/InteractionDialog.h"
#include "Trade/tools.h"
#include "util/CTLKey2Value.h"

#include <QVariantMap>

#include <string>

// A broker reply that asks for a dialog, as key=value lines: the dialog it describes (message
// clean-up, style word, both buttons' actions, the page address decoded).
QOVAN_FUZZ_TARGET(trade_interaction)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    pendrel::CTLKey2Value fields;
    fields.ParseTextLine(text.c_str(), int(text.size()));
    QVariantMap reply;
    // Every parsed pair becomes a string entry of the map that fromReply reads.
    fields.ForEach([&reply](const char* key, const char* value) {
        reply.insert(tools::CString2NSstring(key), tools::CString2NSstring(value));
    });
    const std::optional<InteractionDialog> dialog = InteractionDialog::fromReply(reply, QString());
    if (!dialog)
        return;
    // Exactly one content style bit must be set: StyleUrl together with StyleText traps, and so
    // does none.
    const quint64 content = dialog->style & (InteractionDialog::StyleWholeHtml | InteractionDialog::StyleUrl
                                             | InteractionDialog::StyleText);
    if (content != InteractionDialog::StyleWholeHtml && content != InteractionDialog::StyleUrl
        && content != InteractionDialog::StyleText)
        __builtin_trap();
    // The message may only shrink from the retmsg value, and every dialog needs a title.
    if (dialog->message.size() > reply.value(QStringLiteral("retmsg")).toString().size() || dialog->title.isEmpty())
        __builtin_trap();
    // An action that opens a page needs an address, and one that sends a request needs the
    // request.
    for (const InteractionAction* action : {&dialog->yesAction, &dialog->noAction}) {
        if (action->kind == InteractionAction::Kind::OpenPage && tools::isNilOrEmpty(action->address))
            __builtin_trap();
        if (action->kind == InteractionAction::Kind::SendRequest && action->request.isEmpty())
            __builtin_trap();
    }
}

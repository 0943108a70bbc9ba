/*
 * Lists the X server's extensions over xcb and looks for any one of the three that give direct
 * rendering; a request that gets no answer counts as none.
 */
#include "Platform/X11DirectRendering.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
struct FreeReply
{
    // xcb replies are allocated with malloc, so they are freed with free.
    void operator()(void* reply) const { std::free(reply); }
};

QList<QByteArray> extensionsOf(xcb_connection_t* connection)
{
    const std::unique_ptr<xcb_list_extensions_reply_t, FreeReply> reply(
        xcb_list_extensions_reply(connection, xcb_list_extensions(connection), nullptr));
    QList<QByteArray> names;
    // No reply, as on a connection error, yields an empty list, so offeredAmong answers false.
    if (!reply)
        return names;
    for (auto name = xcb_list_extensions_names_iterator(reply.get()); name.rem; xcb_str_next(&name))
        names.append(QByteArray(xcb_str_name(name.data), xcb_str_name_length(name.data)));
    return names;
}
}

bool X11DirectRendering::offeredAmong(const QList<QByteArray>& serverExtensions)
{
    return serverExtensions.contains("DRI3") || serverExtensions.contains("DRI2") || serverExtensions.contains("NV-GLX");
}

bool X11DirectRendering::offeredBy(xcb_connection_t* connection)
{
    return offeredAmong(extensionsOf(connection));
}

#pragma once

#include <QByteArray>
#include <QList>

struct xcb_connection_t;

// Whether an X server can give its clients OpenGL on a GPU. Mesa's GLX reaches a GPU only
// through the server's DRI3 or DRI2 extension, NVIDIA's through its own NV-GLX; a server with
// none of them (a virtual frame buffer, most VNC servers) leaves a client's GL to a software
// rasterizer. Asking the server tells this without loading any GL library.
//
// Contract: offeredBy() makes one round trip on the connection, from any one thread at a time.
class X11DirectRendering
{
public:
    // From the names of the server's extensions.
    static bool offeredAmong(const QList<QByteArray>& serverExtensions);
    // Asks the server on the connection; false when it does not answer.
    static bool offeredBy(xcb_connection_t* connection);
};

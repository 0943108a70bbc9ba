#pragma once

class QByteArray;

// When the web engine's GL context comes into being. The engine, once linked, asks before main for
// a GL context shared by the whole interface; made with the application object it costs the login
// window about half a second and tens of megabytes (software GL here), for web views that may
// never open. The program loads the engine later, with its web module; a binary that links it
// (the tests) takes that request back. The first web view, or the module's loading, makes the
// context.
//
// Where the only GL is a software rasterizer, the engine and its views composite in software
// instead: rasterized GL is slower than the engine's own software compositor, and its textures
// and shader compiler take tens of megabytes of the program. On an X display without direct
// rendering (X11DirectRendering) that is known without a GL context, and no GL library loads
// at all; elsewhere the shared context's renderer tells.
//
// Contract: GUI thread. deferSharedContext() before the application object; the module loader and
// every code that makes a web view call ensureSharedContext() first.
class WebEngineStartup
{
public:
    // Before QApplication: no shared GL context at start.
    static void deferSharedContext();
    // Before a web view is made: the process-wide shared context, made once. Where no GL context
    // can be made, or none but a software one, the engine draws without one.
    static void ensureSharedContext();
    // Whether a GL renderer name is one of the software rasterizers.
    static bool isSoftwareRasterizer(const QByteArray& renderer);
};

#pragma once

// When the web engine's GL context comes into being. Linking the engine asks, before main, for a
// GL context shared by the whole interface; made with the application object it costs the login
// window about half a second and tens of megabytes (software GL here), for web views that may
// never open. Main takes that request back; the first web view makes the context.
//
// Contract: GUI thread. deferSharedContext() before the application object; every code that
// makes a web view calls ensureSharedContext() first.
class WebEngineStartup
{
public:
    // Before QApplication: no shared GL context at start.
    static void deferSharedContext();
    // Before a web view is made: the process-wide shared context, made once. Where no GL context
    // can be made the engine draws without one.
    static void ensureSharedContext();
};

#pragma once

// What the program lets go of between the end of its event loop and the end of the application
// object, also when it ends to start again: windows closed with a deferred deletion go, and the
// web pages still open (the web module's, when it was loaded), so that the web engine releases
// its profile and ends its helper processes with the program instead of leaving them behind.
// GUI thread, once, after the event loop has returned.
class ApplicationShutdown
{
public:
    static void releaseWindows();
};

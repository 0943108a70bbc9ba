#pragma once

#include <functional>

// The GUI thread's work queue.
//
// Contract: post() may be called from any thread once the QCoreApplication exists.
// The work runs later on the GUI thread, from its event loop, never inside post().
// Work posted from one thread runs in posting order; work posted from several threads
// runs in the order the posts reached the queue. Work still queued when the
// application object is destroyed is dropped.
class MainQueue
{
public:
    static void post(std::function<void()> work);
    // Runs the work at once on the GUI thread (or before any application object exists), else
    // posts it.
    static void runOrPost(std::function<void()> work);
    // On the GUI thread, or before any application object exists.
    static bool onGuiThread();
};

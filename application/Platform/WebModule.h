#pragma once

class NotificationCenter;
class QObject;
class WebLinkPolicy;
class WebWindow;

// The factories of the code on the web engine (web windows, web pages and their script bridge),
// which lives in a module of its own: loading the engine's libraries would cost the login window
// most of its start-up time, so the program loads them only when the first web view is asked
// for. Callers see the module only through these factories and the abstract classes they return.
//
// Contract: GUI thread. shared() loads the module on first use (WebModuleLoader); when it cannot
// be loaded it answers null, once logged, and callers then open nothing.
class WebModule
{
public:
    virtual ~WebModule() = default;

    // A web window owned by parent; new windows its pages ask for go through the policy.
    virtual WebWindow* createWebWindow(NotificationCenter* center, const WebLinkPolicy& policy, QObject* parent) = 0;

    static WebModule* shared();
};

#pragma once

#include <QString>

class WebModule;

// Loads the web module, a shared library beside the program, the first time module() is called,
// and hands out the implementation that the library's entry point answers. The library takes the
// program's own copies of the application's code and state (the program exports its symbols), so
// it holds no second set of singletons. A missing or broken library is logged once, with the
// reason, and module() answers null from then on.
//
// Contract: GUI thread, after the application object exists.
class WebModuleLoader
{
public:
    // The function the library exports: WebModule* qovanWebModule().
    static constexpr const char* EntryPoint = "qovanWebModule";

    explicit WebModuleLoader(QString path = besideProgram());

    // The module's file in the program's folder.
    static QString besideProgram();

    WebModule* module();
    // The module when module() loaded it; null otherwise, and nothing is loaded for asking.
    WebModule* loadedModule() const { return m_module; }

private:
    WebModule* load() const;

    QString m_path;
    bool m_tried = false;
    WebModule* m_module = nullptr;
};

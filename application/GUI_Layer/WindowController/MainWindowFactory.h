#pragma once

#include <memory>

class WindowController;

// Makes the main window controller once the first login succeeded. Code takes a
// MainWindowFactory* that defaults to sharedInstance(); tests hand in
// testing/RecordingMainWindowFactory.
class MainWindowFactory
{
public:
    virtual ~MainWindowFactory() = default;

    virtual std::unique_ptr<WindowController> create();

    static MainWindowFactory& sharedInstance();
};

#pragma once

#include <QString>

// The user's folders that the program keeps files in.
//
// Contract: every path is absolute and clean, without a trailing separator. The
// folders follow the desktop's standard places unless overridden:
// - the environment variable QOVAN_HOME (read on each call) puts all four under one
//   root: home = $QOVAN_HOME, documents = home/Documents, caches = home/.cache,
//   data = home/.local/share/QovanStock;
// - a setter overrides one folder and wins over the environment; an empty text
//   removes that override; resetOverrides() removes them all.
// Nothing here creates a folder. Getters are thread-safe; set overrides before other
// threads read (start-up or a test's set-up).
class AppPaths
{
public:
    static constexpr const char* HomeVariable = "QOVAN_HOME";

    static QString homePath();
    static QString documentsPath();
    static QString cachesPath();
    // The program's own data folder.
    static QString dataPath();
    // The log files of the program and its libraries: data/Logs.
    static QString logsPath();

    // Files that sit beside a folder, named after it: the folder's path followed
    // directly by the name with no separator (".../Documents" + "x" = ".../Documentsx").
    static QString documentsPathFollowedBy(const QString& name);
    static QString cachesPathFollowedBy(const QString& name);

    static void setHomePath(const QString& path);
    static void setDocumentsPath(const QString& path);
    static void setCachesPath(const QString& path);
    static void setDataPath(const QString& path);
    static void resetOverrides();

    // With QOVAN_HOME set, the desktop's own configuration, data and cache folders move under it
    // as well, so that the files Qt writes by itself (the settings file, the web engine's
    // storage) follow it like the program's. Runs before the application object exists.
    static void moveDesktopFoldersUnderHome();
};

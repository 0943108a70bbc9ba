#pragma once

class QString;
class QUrl;

// The rules every outgoing web address passes.
class WebUrl
{
public:
    // An http or https URL with a host: the only kind the program opens or fetches.
    static bool isWeb(const QUrl& url);
    // The URL as it may appear in a log: no query, fragment or user info.
    static QString forLog(const QUrl& url);
};

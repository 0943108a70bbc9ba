#pragma once

#include <QStringList>
#include <QtMessageHandler>

#include <mutex>

// Collects every Qt log message while it lives (one capture at a time), so tests can
// check what was logged. Messages are still passed on to the previous handler.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Each line is "category: message".
    QStringList lines() const;
    bool contains(const QString& fragment) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable std::mutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

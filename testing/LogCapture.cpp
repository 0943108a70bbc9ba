/*
 * Captures Qt log messages through a single global pointer to the active capture. The installed
 * handler appends "category: message" under the capture's mutex and then forwards to the handler
 * that was there before.
 */
#include "LogCapture.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<LogCapture*> current{nullptr};
}

LogCapture::LogCapture()
{
    // Set before installing the handler, so the first message already finds the capture.
    current = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    // Once the previous handler is back, handle is no longer called, so clearing the pointer
    // afterwards loses nothing.
    qInstallMessageHandler(m_previous);
    current = nullptr;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Loaded once, so a capture cleared meanwhile is not read twice.
    LogCapture* capture = current;
    if (!capture)
        return;
    {
        std::lock_guard lock(capture->m_mutex);
        // A null category is written as "default".
        capture->m_lines.append(QString::fromLatin1(context.category ? context.category : "default")
                                + QStringLiteral(": ") + message);
    }
    // Forwarded outside the lock.
    if (capture->m_previous)
        capture->m_previous(type, context, message);
}

QStringList LogCapture::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

bool LogCapture::contains(const QString& fragment) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&fragment](const QString& line) { return line.contains(fragment); });
}

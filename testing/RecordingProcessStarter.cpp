/*
 * Records each start request and returns the set result without launching anything.
 */
#include "RecordingProcessStarter.h"

bool RecordingProcessStarter::startDetached(const QString& program, const QStringList& arguments, int keptFile)
{
    m_starts.append({program, arguments, keptFile});
    return m_succeeds;
}

#include "RecordingProcessStarter.h"

bool RecordingProcessStarter::startDetached(const QString& program, const QStringList& arguments)
{
    m_starts.append({program, arguments});
    return m_succeeds;
}

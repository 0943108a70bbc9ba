#pragma once

#include "Platform/ProcessStarter.h"

#include <QList>

// Records the programs it is asked to start and starts none; answers as told.
class RecordingProcessStarter final : public ProcessStarter
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
        int keptFile = NoKeptFile;
    };

    bool startDetached(const QString& program, const QStringList& arguments, int keptFile) override;

    void setSucceeds(bool succeeds) { m_succeeds = succeeds; }
    const QList<Start>& starts() const { return m_starts; }

private:
    QList<Start> m_starts;
    bool m_succeeds = true;
};

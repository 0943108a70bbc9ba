#include "Platform/ProcessStarter.h"

#include <QProcess>

namespace {

class DetachedProcessStarter final : public ProcessStarter
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

} // namespace

ProcessStarter& ProcessStarter::sharedInstance()
{
    static auto* starter = new DetachedProcessStarter;
    return *starter;
}

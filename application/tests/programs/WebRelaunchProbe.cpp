#include "Platform/EmbeddedWebView.h"
#include "Platform/WebEngineStartup.h"
#include "Platform/WebModule.h"
#include "Supporting Files/ApplicationRelaunch.h"
#include "Supporting Files/ApplicationShutdown.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>

#include <cstdio>

// The first process of a restart, as the program runs it: it shows a web page, prints the web
// engine's helpers it started ("helpers: pid pid ..."), then restarts through the program's own
// path into the stand-in program named by its argument and ends as the program ends.
namespace {

QString parentOf(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    // The command name may hold spaces: the fields after it follow its closing parenthesis.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? QString::fromLatin1(fields[1]) : QString();
}

bool descendsFrom(QString pid, const QString& ancestor)
{
    for (int depth = 0; depth < 16 && !pid.isEmpty() && pid != QLatin1String("1"); ++depth) {
        pid = parentOf(pid);
        if (pid == ancestor)
            return true;
    }
    return false;
}

QStringList webEngineHelpers()
{
    const QString self = QString::number(QCoreApplication::applicationPid());
    QStringList helpers;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        if (program.endsWith(QLatin1String("QtWebEngineProcess")) && descendsFrom(pid, self))
            helpers.append(pid);
    }
    return helpers;
}

int fail(const char* what)
{
    std::fprintf(stderr, "web relaunch probe: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
        return fail("usage: web_relaunch_probe <stand-in program>");
    WebEngineStartup::deferSharedContext();
    QApplication app(argc, argv);
    WebModule* module = WebModule::shared();
    if (!module)
        return fail("no web module");

    // Held to the end like the program's windows, which outlive the event loop.
    auto* host = new QWidget;
    host->resize(320, 240);
    EmbeddedWebView* view = module->createEmbeddedWebView(host);
    host->show();
    bool loaded = false;
    QObject::connect(qobject_cast<QWebEngineView*>(view->webWidget()), &QWebEngineView::loadFinished,
                     [&loaded](bool ok) { loaded = ok; });
    view->loadAddress(QUrl(QStringLiteral("data:text/html,<p>shown</p>")));

    QElapsedTimer waited;
    waited.start();
    while (!loaded && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    const QStringList helpers = webEngineHelpers();
    if (!loaded)
        return fail("the page did not load");
    if (helpers.isEmpty())
        return fail("the web engine started no helper");
    std::printf("helpers: %s\n", qPrintable(helpers.join(QLatin1Char(' '))));
    std::fflush(stdout);

    // From the event loop, as the logout button does.
    const QString standIn = QString::fromLocal8Bit(argv[1]);
    QTimer::singleShot(0, &app, [standIn] {
        if (!ApplicationRelaunch::relaunch(20, nullptr, standIn))
            QCoreApplication::exit(fail("the restart did not start"));
    });
    const int status = QApplication::exec();
    ApplicationShutdown::releaseWindows();
    return status;
}

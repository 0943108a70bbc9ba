#include "Platform/WebModuleLoader.h"

#include "Platform/WebEngineStartup.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(webModuleLog, "qovan.web.module")

WebModuleLoader::WebModuleLoader(QString path)
    : m_path(std::move(path))
{
}

QString WebModuleLoader::besideProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libqovanweb.so");
}

WebModule* WebModuleLoader::module()
{
    if (!m_tried) {
        m_tried = true;
        m_module = load();
    }
    return m_module;
}

WebModule* WebModuleLoader::load() const
{
    // The engine takes the shared GL context when its libraries load.
    WebEngineStartup::ensureSharedContext();
    QLibrary library(m_path);
    // Every symbol now: a library that does not fit this program fails here, not in a later call.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        qCCritical(webModuleLog).noquote() << "web pages are unavailable: cannot load the web module:"
                                           << library.errorString();
        return nullptr;
    }
    using Entry = WebModule* (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve(EntryPoint));
    WebModule* module = entry ? entry() : nullptr;
    if (!module)
        qCCritical(webModuleLog).noquote() << "web pages are unavailable:" << m_path << "has no web module";
    // The library stays loaded for the life of the process.
    return module;
}

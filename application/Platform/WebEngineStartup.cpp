#include "Platform/WebEngineStartup.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt's setter of the context that AA_ShareOpenGLContexts would have made at start (exported by
// Qt GUI; the web engine and the widget compositor share with whatever it holds).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

void WebEngineStartup::deferSharedContext()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
}

void WebEngineStartup::ensureSharedContext()
{
    static bool tried = false;
    if (tried || QOpenGLContext::globalShareContext())
        return;
    tried = true;
    // Lives as long as the process, as the one made at start would.
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
}

#include "Platform/WebEngineStartup.h"

#include "Platform/X11DirectRendering.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QtGui/qguiapplication_platform.h>

// Qt's setter of the context that AA_ShareOpenGLContexts would have made at start (exported by
// Qt GUI; the web engine and the widget compositor share with whatever it holds).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {
// The renderer's name, read through the context on a surface of its own.
QByteArray rendererOf(QOpenGLContext& context)
{
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return QByteArray();
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QByteArray renderer(name ? name : "");
    context.doneCurrent();
    return renderer;
}

// Read by the scene graph and the engine when the web module first draws, so set before it loads.
void composeInSoftware()
{
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --disable-gpu");
}

// An X display without direct rendering, whose GL could only be a software rasterizer.
bool onlySoftwareGL()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && !X11DirectRendering::offeredBy(x11->connection());
}

// No GL in this process at all: the engine composites in software, and the window system's GL
// integration stays unloaded (the engine's start would load it, and with it the rasterizer, to
// ask whether GL may be used from several threads). The engine still reads the shared context's
// format when it starts; a context that is never created answers without loading GL.
void drawWithoutGL()
{
    composeInSoftware();
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    qt_gl_set_global_share_context(new QOpenGLContext);
}
}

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
    if (onlySoftwareGL()) {
        drawWithoutGL();
        return;
    }
    // Lives as long as the process, as the one made at start would.
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
    if (isSoftwareRasterizer(rendererOf(*context)))
        composeInSoftware();
}

bool WebEngineStartup::isSoftwareRasterizer(const QByteArray& renderer)
{
    return renderer.startsWith("llvmpipe") || renderer.startsWith("softpipe") || renderer.startsWith("Software Rasterizer");
}

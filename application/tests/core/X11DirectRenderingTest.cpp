#include "Platform/X11DirectRendering.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {
QList<QByteArray> namesOf(const char* spaced)
{
    return QByteArray(spaced).split(' ');
}

// A virtual frame buffer on a display of its own, for as long as the object lives.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                 QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                 QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("64x64x24")});
        // The server writes its display number once it takes connections.
        while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
        }
        if (m_server.canReadLine())
            m_name = ":" + m_server.readLine().trimmed();
    }
    ~VirtualDisplay()
    {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    QByteArray name() const { return m_name; }

private:
    QProcess m_server;
    QByteArray m_name;
};
}

TEST(X11DirectRendering, IsOfferedOnlyThroughTheDirectRenderingExtensions)
{
    const struct
    {
        const char* server;
        const char* extensions;
        bool offered;
    } cases[] = {
        {"virtual frame buffer",
         "BIG-REQUESTS Composite DAMAGE DOUBLE-BUFFER GLX Generic Event Extension MIT-SCREEN-SAVER MIT-SHM Present "
         "RANDR RECORD RENDER SECURITY SHAPE SYNC X-Resource XC-MISC XFIXES XINERAMA XInputExtension XKEYBOARD "
         "XTEST XVideo",
         false},
        {"VNC server", "BIG-REQUESTS Composite DAMAGE GLX MIT-SHM RANDR RENDER SHAPE SYNC XFIXES XKEYBOARD", false},
        {"legacy direct rendering only", "GLX XFree86-DRI XFree86-VidModeExtension RENDER", false},
        {"Mesa driver", "BIG-REQUESTS Composite DAMAGE DRI2 DRI3 GLX MIT-SHM Present RANDR RENDER SYNC XFIXES", true},
        {"older driver", "DAMAGE DRI2 GLX RANDR RENDER", true},
        {"NVIDIA driver", "Composite DAMAGE GLX NV-CONTROL NV-GLX RANDR RENDER SYNC XFIXES", true},
        {"Xwayland", "DAMAGE DRI3 GLX Present RANDR RENDER XFIXES XWAYLAND", true},
        {"no extensions", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X11DirectRendering::offeredAmong(namesOf(c.extensions)), c.offered) << c.server;
}

TEST(X11DirectRendering, AVirtualFrameBufferOffersNone)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "no Xvfb";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    xcb_connection_t* connection = xcb_connect(display.name().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    EXPECT_FALSE(X11DirectRendering::offeredBy(connection));
    xcb_disconnect(connection);
}

TEST(X11DirectRendering, IsNotOfferedWhereNoServerAnswers)
{
    xcb_connection_t* connection = xcb_connect(":65000", nullptr);
    EXPECT_NE(xcb_connection_has_error(connection), 0);
    EXPECT_FALSE(X11DirectRendering::offeredBy(connection));
    xcb_disconnect(connection);
}

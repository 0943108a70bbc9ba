#include "Platform/X11DirectRendering.h"

#include "support/SanitizerBuild.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <string>

namespace {
QList<QByteArray> namesOf(const char* spaced)
{
    return QByteArray(spaced).split(' ');
}

// A virtual frame buffer on a display of its own, for as long as the object lives. The server
// picks a free display itself (-displayfd), so servers started at the same time by other tests
// never share one.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                 QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                 QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("64x64x24")});
        // The server writes its display number once it takes connections: after compiling its
        // keymap in a child process, which a loaded machine can hold up for many seconds.
        const QDeadlineTimer deadline(testsupport::WorkLimit(std::chrono::seconds(60)));
        while (!m_server.canReadLine() && !deadline.hasExpired()
               && m_server.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
        }
        if (m_server.canReadLine())
            m_name = ":" + m_server.readLine().trimmed();
    }
    ~VirtualDisplay()
    {
        // Ended, not killed, so that it takes its socket away.
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    QByteArray name() const { return m_name; }
    // Why it gave no display: its state and what it said.
    std::string failure()
    {
        return "state " + std::to_string(int(m_server.state())) + ", exit " + std::to_string(m_server.exitCode()) + ", "
            + m_server.errorString().toStdString() + ": " + m_server.readAllStandardError().toStdString();
    }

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
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start: " << display.failure();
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

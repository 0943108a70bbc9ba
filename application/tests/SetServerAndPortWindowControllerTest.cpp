/*
 * Tests the server-and-port dialog controller against a UserDefaults file in a temporary directory
 * and a fake alert presenter. Each test builds the fixture, which stores a known address and port
 * and then shows the window. It drives the text fields and buttons directly, then checks what the
 * defaults hold, whether one alert was shown and whether the window stayed open.
 */
#include "GUI_Layer/WindowController/SetServerAndPortWindowController.h"

#include "FakeAlertPresenter.h"

#include "Platform/UserDefaults.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the directory exists before the defaults file inside
// it, and the defaults and alerts exist before the controller that takes their addresses.
struct OverrideFixture
{
    OverrideFixture()
    {
        defaults.setObject(QStringLiteral("10.1.1.1"), QStringLiteral("ServerIP"));
        defaults.setObject(qint64(8000), QStringLiteral("ServerPort"));
        controller.showWindow();
    }

    void confirm(const QString& ip, const QString& port)
    {
        controller.serverIPTF()->setText(ip);
        controller.serverPortTF()->setText(port);
        // Both fields are set before the click because the controller is only driven through the
        // confirm call.
        controller.confirmBtnClicked();
    }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.ini"))};
    FakeAlertPresenter alerts;
    SetServerAndPortWindowController controller{&defaults, &alerts};
};

} // namespace

TEST(SetServerAndPortWindowController, ConfirmStoresOnlyAWholePortInRange)
{
    struct Case
    {
        const char* ip;
        const char* port;
        const char* storedIp;
        qint64 storedPort;
        bool told;
        bool closes;
    };
    // An empty address or port stores nothing yet closes the window without an alert. A port is
    // stored only as plain digits from 1 to 65535. Out of range, zero, letters, a fraction, a
    // sign, a leading space or leading zeros each raise one BadPortMessage alert and keep the
    // window open.
    const Case cases[] = {
        {"", "9601", "10.1.1.1", 8000, false, true},
        {"quote.example", "", "10.1.1.1", 8000, false, true},
        {"quote.example", "9601", "quote.example", 9601, false, true},
        {"quote.example", "1", "quote.example", 1, false, true},
        {"quote.example", "65535", "quote.example", 65535, false, true},
        {"quote.example", "70000", "10.1.1.1", 8000, true, false},
        {"quote.example", "0", "10.1.1.1", 8000, true, false},
        {"quote.example", "abc", "10.1.1.1", 8000, true, false},
        {"quote.example", "9601.7", "10.1.1.1", 8000, true, false},
        {"quote.example", "-9601", "10.1.1.1", 8000, true, false},
        {"quote.example", " 9601", "10.1.1.1", 8000, true, false},
        {"quote.example", "000009601", "10.1.1.1", 8000, true, false},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, so no case sees another's stored values or alerts.
        OverrideFixture f;
        f.confirm(QString::fromUtf8(c.ip), QString::fromUtf8(c.port));
        const QString label = QStringLiteral("%1:%2").arg(QString::fromUtf8(c.ip), QString::fromUtf8(c.port));
        EXPECT_EQ(f.defaults.stringForKey(QStringLiteral("ServerIP")), QString::fromUtf8(c.storedIp)) << label.toStdString();
        EXPECT_EQ(f.defaults.integerForKey(QStringLiteral("ServerPort")), c.storedPort) << label.toStdString();
        EXPECT_EQ(f.alerts.shown().size(), c.told ? 1 : 0) << label.toStdString();
        if (c.told) {
            EXPECT_EQ(f.alerts.shown().first().request.messageText, SetServerAndPortWindowController::BadPortMessage);
        }
        EXPECT_EQ(f.controller.window()->isVisible(), !c.closes) << label.toStdString();
        // In this table a new stored entry always changes the port, so isServerInfoChanged is
        // expected exactly when the stored port is no longer 8000.
        EXPECT_EQ(f.controller.isServerInfoChanged(), c.storedPort != 8000) << label.toStdString();
    }
}

TEST(SetServerAndPortWindowController, ResetRemovesBothKeys)
{
    OverrideFixture f;
    f.confirm(QStringLiteral("quote.example"), QStringLiteral("9601"));
    // The valid confirm closed the window, so it is shown again to see the reset close it.
    f.controller.showWindow();
    f.controller.resetToDefaultBtnClicked();
    EXPECT_FALSE(f.defaults.contains(QStringLiteral("ServerIP")));
    EXPECT_FALSE(f.defaults.contains(QStringLiteral("ServerPort")));
    EXPECT_FALSE(f.controller.isServerInfoChanged());
    EXPECT_FALSE(f.controller.window()->isVisible());
}

TEST(SetServerAndPortWindowController, PlaceholdersFillTheFields)
{
    OverrideFixture f;
    f.controller.setPlaceHolderWithIP(QStringLiteral("quote.example"), 9601);
    EXPECT_EQ(f.controller.serverIPTF()->text(), QStringLiteral("quote.example"));
    EXPECT_EQ(f.controller.serverPortTF()->text(), QStringLiteral("9601"));
}

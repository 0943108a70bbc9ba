/*
 * Builds a small form window for a server address and port, and writes accepted values to the user
 * defaults under ServerIPKey and ServerPortKey. Confirm checks the port through parsePort; a bad
 * port raises a sheet and leaves the window open, while an empty address or port field closes it
 * without saving anything. Reset removes both keys, clears the changed flag and closes. The
 * collaborators are held by reference, so a passed UserDefaults or AlertPresenter must outlive the
 * controller.
 */
#include "GUI_Layer/WindowController/SetServerAndPortWindowController.h"

#include "Platform/AlertPresenter.h"
#include "Platform/UserDefaults.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWidget>

const QString SetServerAndPortWindowController::BadPortMessage = QStringLiteral("端口须为 1 到 65535 的整数");

SetServerAndPortWindowController::SetServerAndPortWindowController(UserDefaults* defaults, AlertPresenter* alerts,
                                                                   QObject* parent)
    : WindowController(parent)
    , m_defaults(defaults ? *defaults : UserDefaults::standardUserDefaults())
    , m_alerts(alerts ? *alerts : AlertPresenter::sharedInstance())
{
}

QWidget* SetServerAndPortWindowController::loadWindow()
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(QStringLiteral("服务器设置"));
    m_serverIPTF = new QLineEdit(window);
    m_serverPortTF = new QLineEdit(window);
    m_confirmBtn = new QPushButton(QStringLiteral("确认"), window);
    m_resetBtn = new QPushButton(QStringLiteral("恢复默认"), window);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("地址"), m_serverIPTF);
    form->addRow(QStringLiteral("端口"), m_serverPortTF);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_resetBtn);
    buttons->addWidget(m_confirmBtn);
    auto* column = new QVBoxLayout(window);
    column->addLayout(form);
    column->addLayout(buttons);
    window->resize(320, 120);

    connect(m_confirmBtn, &QPushButton::clicked, this, &SetServerAndPortWindowController::confirmBtnClicked);
    connect(m_resetBtn, &QPushButton::clicked, this, &SetServerAndPortWindowController::resetToDefaultBtnClicked);
    return window;
}

void SetServerAndPortWindowController::setPlaceHolderWithIP(const QString& ip, qint64 port)
{
    // Calling window() forces loadWindow to run first, so the line edits exist before they are
    // written; confirmBtnClicked does the same.
    window();
    m_serverIPTF->setText(ip);
    m_serverPortTF->setText(QString::number(port));
}

std::optional<quint16> SetServerAndPortWindowController::parsePort(const QString& text)
{
    // Allowing only one to five ASCII digits keeps signs, spaces and huge numbers out of toUInt;
    // "65536" passes the pattern but fails the range check below, and "0" fails it too.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const uint port = text.toUInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

void SetServerAndPortWindowController::confirmBtnClicked()
{
    window();
    const QString ip = m_serverIPTF->text();
    const QString portText = m_serverPortTF->text();
    // When either field is empty, nothing is validated or stored and the window simply closes.
    if (!ip.isEmpty() && !portText.isEmpty()) {
        const std::optional<quint16> port = parsePort(portText);
        if (!port) {
            // The empty callback means dismissing the sheet does nothing more; returning here
            // keeps the window open for correction.
            m_alerts.beginSheet(window(), AlertRequest{BadPortMessage, QString(), {QStringLiteral("确认")}}, {});
            return;
        }
        m_serverIP = ip;
        m_serverPort = *port;
        // m_serverIP and m_serverPort mirror what was saved, so callers can read them after the
        // window closes.
        m_isServerInfoChanged = true;
        m_defaults.setObject(ip, QString::fromLatin1(ServerIPKey));
        m_defaults.setObject(qint64(*port), QString::fromLatin1(ServerPortKey));
        m_defaults.synchronize();
    }
    close();
}

void SetServerAndPortWindowController::resetToDefaultBtnClicked()
{
    // Only the flag is cleared; m_serverIP and m_serverPort keep whatever they last held.
    m_isServerInfoChanged = false;
    m_defaults.removeObjectForKey(QString::fromLatin1(ServerIPKey));
    m_defaults.removeObjectForKey(QString::fromLatin1(ServerPortKey));
    m_defaults.synchronize();
    close();
}

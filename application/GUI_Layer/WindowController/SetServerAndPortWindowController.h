#pragma once

#include "Platform/WindowController.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <optional>

class AlertPresenter;
class UserDefaults;

// The developers' window that replaces the quote server address and port ("ServerIP",
// "ServerPort" in the user defaults; the login manager reads them at its next connection).
// A port is taken only as a whole number 1-65535; any other text keeps the stored values and
// tells the user in a sheet, leaving the window open.
class SetServerAndPortWindowController : public WindowController
{
    Q_OBJECT

public:
    static constexpr const char* ServerIPKey = "ServerIP";
    static constexpr const char* ServerPortKey = "ServerPort";
    static const QString BadPortMessage;

    // Null collaborators take the shared ones.
    explicit SetServerAndPortWindowController(UserDefaults* defaults = nullptr, AlertPresenter* alerts = nullptr,
                                              QObject* parent = nullptr);

    void setPlaceHolderWithIP(const QString& ip, qint64 port);
    void confirmBtnClicked();
    void resetToDefaultBtnClicked();

    // The port a text names, or nothing when it is not a whole number 1-65535.
    static std::optional<quint16> parsePort(const QString& text);

    QLineEdit* serverIPTF() const { return m_serverIPTF; }
    QLineEdit* serverPortTF() const { return m_serverPortTF; }
    QPushButton* confirmBtn() const { return m_confirmBtn; }
    QPushButton* resetBtn() const { return m_resetBtn; }
    const QString& serverIP() const { return m_serverIP; }
    qint64 serverPort() const { return m_serverPort; }
    bool isServerInfoChanged() const { return m_isServerInfoChanged; }

protected:
    QWidget* loadWindow() override;

private:
    UserDefaults& m_defaults;
    AlertPresenter& m_alerts;
    QPointer<QLineEdit> m_serverIPTF;
    QPointer<QLineEdit> m_serverPortTF;
    QPointer<QPushButton> m_confirmBtn;
    QPointer<QPushButton> m_resetBtn;
    QString m_serverIP;
    qint64 m_serverPort = 0;
    bool m_isServerInfoChanged = false;
};

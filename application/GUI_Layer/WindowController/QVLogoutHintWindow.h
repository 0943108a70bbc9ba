#pragma once

#include "GUI_Layer/AppKit/QVCustomWindowController.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSize>

class Endpoints;
class UrlOpener;

// The exit hint: a dark window whose title strip reads "退出提示", with an accept button
// that opens the exit survey in the browser and a refuse button; both close the window.
// Nothing in the program opens it yet. GUI thread only.
class QVLogoutHintWindow : public QVCustomWindowController
{
    Q_OBJECT

public:
    static constexpr QSize WindowSize{360, 200};
    static constexpr int TitleBarHeight = 28;
    static constexpr const char* SurveyPath = "/webvote/16d3e7367b8d8dc4f79fa137e15e104a";

    static QColor windowColor();
    static QColor titleBarColor();

    // Null collaborators take the shared ones.
    explicit QVLogoutHintWindow(UrlOpener* urls = nullptr, const Endpoints* endpoints = nullptr,
                                QObject* parent = nullptr);

    void windowDidLoad() override;
    void setToolBarThemeToBlack();

    void refuseBtnClicked();
    void acceptBtnClicked();

    QWidget* titleBar() const { return m_titleBar; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* acceptButton() const { return m_acceptButton; }
    QPushButton* refuseButton() const { return m_refuseButton; }

protected:
    QWidget* loadWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeTitleLabel();

    UrlOpener& m_urls;
    const Endpoints& m_endpoints;
    QPointer<QWidget> m_titleBar;
    QPointer<QLabel> m_titleLabel;
    QPointer<QPushButton> m_acceptButton;
    QPointer<QPushButton> m_refuseButton;
};

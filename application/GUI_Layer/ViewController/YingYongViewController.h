#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"
#include "Platform/WebModule.h"

#include <QVariant>

#include <functional>

class AppCenterTableviewController;
class AppWebViewController;
class QVBaseView;

// Top-level page 7, the apps page: the app centre's list on the left (leftView) and the chosen
// web application in the app container on the right (contentView). The first application opens
// as soon as the page is built. "AppWebViewControllerLeftViewStateChange", from any sender,
// slides the list out of sight and back, the container taking its width. Only http and https
// applications open; anything else keeps the application shown. No theme variants. GUI thread
// only.
class YingYongViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    static constexpr int LeftWidth = 220;

    explicit YingYongViewController(const WebPageServices& services, QObject* parent = nullptr);

    void viewDidLoad() override;

    // Opens a text address in the app container; anything else is ignored.
    std::function<void(const QVariant&)> switchWebVcBlock();
    // An empty address or one that is not http or https opens nothing.
    void switchAppViewController(const QString& address);
    void showAndHideLeftView();

    double leftDeltaX() const { return m_leftDeltaX; }
    QVBaseView* leftView() const { return m_leftView; }
    QVBaseView* contentView() const { return m_contentView; }
    // Created on first use.
    AppCenterTableviewController* appCenterTableviewController();
    AppWebViewController* webVC();

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initAllView();
    void fitAreasToHeight();

    WebPageServices m_services;
    QVBaseView* m_leftView = nullptr;
    QVBaseView* m_contentView = nullptr;
    AppCenterTableviewController* m_appCenterTableviewController = nullptr;
    AppWebViewController* m_webVC = nullptr;
    std::function<void(const QVariant&)> m_switchWebVcBlock;
    double m_leftDeltaX = 0;
};

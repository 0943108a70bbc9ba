#pragma once

#include "GUI_Layer/ViewController/WebContentViewController.h"

class QPushButton;
class QVBaseView;

// The right part of the apps page: the web application chosen in the app centre, under a bar
// whose button hides or shows the app centre's list. Back and Forward are left out of the context
// menu.
class AppWebViewController : public WebContentViewController
{
    Q_OBJECT

public:
    static constexpr const char* LeftViewStateChange = "AppWebViewControllerLeftViewStateChange";

    explicit AppWebViewController(const WebPageServices& services, QObject* parent = nullptr);

    // The application last opened by the apps page.
    QString url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }

    // Posts LeftViewStateChange with no object; the apps page moves its list.
    void showAndHideLeftClick();
    // After the list moved: the button alternates between hiding and showing it.
    void leftViewHiddenChange();

    QVBaseView* topView() const { return m_topView; }
    QPushButton* showAndHideLeftBtn() const { return m_showAndHideLeftBtn; }
    // The name of the image the button shows.
    QString showAndHideLeftImage() const { return m_buttonImage; }

protected:
    void addTopBar(QWidget* root, QVBoxLayout* layout) override;

private:
    void setButtonImage(const QString& name, const QString& toolTip);

    QString m_url;
    QVBaseView* m_topView = nullptr;
    QPushButton* m_showAndHideLeftBtn = nullptr;
    QString m_buttonImage;
};

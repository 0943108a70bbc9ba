#include "GUI_Layer/ViewController/AppWebViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Platform/BundleImage.h"
#include "Platform/NotificationCenter.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int BarHeight = 26;
const QString HideImage = QStringLiteral("switchleft");
const QString ShowImage = QStringLiteral("switchright");

} // namespace

AppWebViewController::AppWebViewController(const WebPageServices& services, QObject* parent)
    : WebContentViewController(services, parent)
{
    setKeepsBackForwardInMenu(false);
}

void AppWebViewController::addTopBar(QWidget* root, QVBoxLayout* layout)
{
    m_topView = makeTopBar(root, BarHeight);
    auto* row = new QHBoxLayout(m_topView);
    row->setContentsMargins(6, 0, 6, 1);
    m_showAndHideLeftBtn = new QPushButton(m_topView);
    m_showAndHideLeftBtn->setFlat(true);
    m_showAndHideLeftBtn->setFixedSize(20, 20);
    connect(m_showAndHideLeftBtn, &QPushButton::clicked, this, &AppWebViewController::showAndHideLeftClick);
    row->addWidget(m_showAndHideLeftBtn);
    row->addStretch(1);
    layout->addWidget(m_topView);
    setButtonImage(HideImage, QStringLiteral("收起左侧栏"));
}

void AppWebViewController::showAndHideLeftClick()
{
    notificationCenter().post(QString::fromLatin1(LeftViewStateChange));
}

void AppWebViewController::leftViewHiddenChange()
{
    view();
    if (m_buttonImage == HideImage)
        setButtonImage(ShowImage, QStringLiteral("展开左侧栏"));
    else
        setButtonImage(HideImage, QStringLiteral("收起左侧栏"));
}

void AppWebViewController::setButtonImage(const QString& name, const QString& toolTip)
{
    m_buttonImage = name;
    m_showAndHideLeftBtn->setIcon(BundleImage::named(name));
    m_showAndHideLeftBtn->setToolTip(toolTip);
}

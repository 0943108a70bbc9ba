/*
 * Builds the related-quotes pane. A sector table sits on the left, and the chosen sector's
 * constituents sit on the right under a title. The tables are made when the view loads, and a
 * sector change from the left table sets the request and title on the right. Ordering and
 * cancelling pass to both tables, and do nothing before the view loads.
 */
#include "GuanLianBaoJiaoViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/BanKuaiGeGuTableController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/SuoShuBanKuaiTableController.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int TitleHeight = 22;
const QColor PaneBorderColor(212, 221, 226);

// A layout without margins or spacing.
template <class Layout>
Layout* tight(Layout* layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Lays the child over the whole host, so it keeps the host's bounds.
void fill(QWidget* host, QWidget* child)
{
    // The layout takes the child into the host, which becomes its parent.
    tight(new QVBoxLayout(host))->addWidget(child);
}
}

GuanLianBaoJiaoViewController::GuanLianBaoJiaoViewController(const QVTableServices& services, QObject* parent)
    : PageRelatedQuotes(parent), m_services(services)
{
}

GuanLianBaoJiaoViewController::~GuanLianBaoJiaoViewController() = default;

QWidget* GuanLianBaoJiaoViewController::loadView()
{
    auto* content = new QVBaseView;
    content->setObjectName(QStringLiteral("geGuContentView"));
    auto* sectors = new QVBaseView(content);
    auto* title = new QLabel(content);
    title->setFixedHeight(TitleHeight);
    title->setIndent(6);
    auto* constituents = new QVBaseView(content);

    auto* right = tight(new QVBoxLayout);
    right->addWidget(title);
    right->addWidget(constituents, 1);
    auto* row = tight(new QHBoxLayout(content));
    // Keeps the left border clear of the tables.
    row->setContentsMargins(1, 0, 0, 0);
    row->addWidget(sectors, 2);
    row->addLayout(right, 3);

    // The outlets are stored only after the whole tree is built, so each one points into the
    // returned view.
    m_geGuContentView = content;
    m_suoShuBanKuaiView = sectors;
    m_banKuaiGeGuView = constituents;
    m_banKuaiGeGuTableTitleTF = title;
    return content;
}

void GuanLianBaoJiaoViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    initAllView();
    addNotificationForSelf();
}

void GuanLianBaoJiaoViewController::initAllView()
{
    // The tables are created here and not in the constructor. order and deleteOrder check
    // m_suoShuBanKuaiVC so that they do nothing before this runs.
    m_suoShuBanKuaiVC = std::make_unique<SuoShuBanKuaiTableController>(m_services);
    m_banKuaiGeGuVC = std::make_unique<BanKuaiGeGuTableController>(m_services);
    m_geGuContentView->setLeftBorder(true);
    m_geGuContentView->setBorderWidth(1.0);
    m_geGuContentView->setBorderColor(PaneBorderColor);
    fill(m_suoShuBanKuaiView, m_suoShuBanKuaiVC->view());
    fill(m_banKuaiGeGuView, m_banKuaiGeGuVC->view());
}

void GuanLianBaoJiaoViewController::addNotificationForSelf()
{
    // The table's own callback rather than the notification, which any sector table posts.
    m_suoShuBanKuaiVC->setChangeCallback([this](const QVariant& sector) { requestForBanKuaiGeGuWithLinkCode(sector); });
}

void GuanLianBaoJiaoViewController::requestForSuoShuBanKuaiWithLinkCode(const QString& stockKey)
{
    // Loading the view first makes sure the sector table exists before the call.
    view();
    m_suoShuBanKuaiVC->requestForSuoShuBanKuaiWithLinkCode(stockKey);
}

void GuanLianBaoJiaoViewController::requestForBanKuaiGeGuWithLinkCode(const QVariant& sector)
{
    view();
    // A value that is not a map gives an empty link code and name, so the title then reads just
    // "板块个股".
    const bool isDictionary = sector.typeId() == QMetaType::QVariantMap;
    const QVariantMap values = isDictionary ? sector.toMap() : QVariantMap();
    const QString linkCode = values.value(QStringLiteral("linkCode")).toString();
    const QString name = values.value(QStringLiteral("name")).toString();
    m_banKuaiGeGuVC->requestForBanKuaiGeGuWithLinkCode(linkCode, name);
    m_banKuaiGeGuTableTitleTF->setText(QStringLiteral("%1板块个股").arg(name));
}

void GuanLianBaoJiaoViewController::order()
{
    if (!m_suoShuBanKuaiVC)
        return;
    m_suoShuBanKuaiVC->order();
    m_banKuaiGeGuVC->order();
}

void GuanLianBaoJiaoViewController::deleteOrder()
{
    if (!m_suoShuBanKuaiVC)
        return;
    m_suoShuBanKuaiVC->deleteOrder();
    m_banKuaiGeGuVC->deleteOrder();
}

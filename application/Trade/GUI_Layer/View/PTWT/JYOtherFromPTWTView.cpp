/*
 * Puts the ordinary-order page together: the order view in the upper left, the holdings query in
 * the upper right, and below them a strip of three tool buttons over a pages view holding the
 * order, deal and fund-detail queries. The constructor builds the empty areas and places them.
 * didLoad then fills them, loading each embedded view once by its layout name and making it follow
 * its area. m_pages ties the selected bottom page to the JYViewStateModel accessors it is given,
 * so a clicked button and a clearing reload of trade data both go through it. The page is the
 * holdings view's delegate, and a stock code it is handed goes to the order view.
 */
#include "Trade/GUI_Layer/View/PTWT/JYOtherFromPTWTView.h"

#include "Platform/AutoresizingMask.h"
#include "Platform/InjectedOrShared.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiView.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplate.h"
#include "Trade/JYViewStateModel.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeLayoutRegistry.h"

using namespace Qt::StringLiterals;

const QString JYOtherFromPTWTView::LayoutName = u"JYOtherFromPTWTView"_s;

namespace {

// Layout names of the holdings view and the three bottom queries, looked up through loadQuery.
const QString ChiCangView = u"JYChiCangView"_s;
const QString PTWTSearchView = u"JYPTWTSearchView"_s;
const QString PTCJSearchView = u"JYPTCJSearchView"_s;
const QString PTZJMXSearchView = u"JYPTZJMXSearchView"_s;
// Its builds show how much of each order was dealt.
const QString DealQuantityBroker = u"MORV"_s;

// The order view with its panel and the smallest chart beside the holdings, at its own height.
constexpr int LeftMinimumWidth =
    JYMaiMaiViewLayout::FormWidth + JYMaiMaiViewLayout::WuDangWidth + JYMaiMaiViewLayout::ChartMinimumWidth;
// The upper row is exactly as high as the order layout, so the order form is never cut off.
constexpr int UpHeight = JYMaiMaiViewLayout::Height;
constexpr int StripHeight = RememberedQueryPages::StripHeight;

// Runs during static initialization and registers a factory under LayoutName. The factory builds
// the page with empty collaborators, so every member falls back to the shared instance. Only the
// side effect matters, so the flag itself is never read.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(JYOtherFromPTWTView::LayoutName,
                                                         [] { return new JYOtherFromPTWTView; });
    return true;
}();

} // namespace

JYOtherFromPTWTView::JYOtherFromPTWTView(QWidget* parent)
    : JYOtherFromPTWTView(Collaborators{}, parent)
{
}

// The area views are built before the first placement. Calling layoutControls right after the
// resize gives them their geometry at once rather than waiting for a resize event.
JYOtherFromPTWTView::JYOtherFromPTWTView(const Collaborators& collaborators, QWidget* parent)
    : QVBaseTradeView(parent, collaborators.users)
    , m_with(collaborators)
    , m_pages(tradeUsers(), &JYViewStateModel::nJYOtherFromPTWTView_PageView_SelectedIndex,
              &JYViewStateModel::setNJYOtherFromPTWTView_PageView_SelectedIndex)
{
    buildControls();
    resize(1200, 700);
    layoutControls();
}

JYOtherFromPTWTView::~JYOtherFromPTWTView() = default;

void JYOtherFromPTWTView::buildControls()
{
    // Every area is a trade view made with the injected user manager, named so it can be found by
    // name.
    const auto area = [this](QWidget* parent, const QString& name) {
        auto* view = new QVBaseTradeView(parent, m_with.users);
        view->setObjectName(name);
        return view;
    };
    m_leftBaseView = area(this, u"leftBaseView"_s);
    m_upRightView = area(this, u"upRightView"_s);
    m_downBaseView = area(this, u"downBaseView"_s);
    m_downBaseToolMenuView = area(m_downBaseView, u"downBaseToolMenuView"_s);
    m_jyPTWTButton = RememberedQueryPages::toolButton(m_downBaseToolMenuView, u"jyPTWTButton"_s, u"委托查询"_s);
    m_jyPTCJButton = RememberedQueryPages::toolButton(m_downBaseToolMenuView, u"jyPTCJButton"_s, u"成交查询"_s);
    m_jyPTZJMXButton = RememberedQueryPages::toolButton(m_downBaseToolMenuView, u"jyPTZJMXButton"_s, u"资金明细"_s);
    // Each lambda captures its own button, so clickSelectToolMenuButton learns which of the three
    // was clicked.
    for (WTButton* button : {m_jyPTWTButton, m_jyPTCJButton, m_jyPTZJMXButton})
        connect(button, &QAbstractButton::clicked, this, [this, button] { clickSelectToolMenuButton(button); });
    m_downPagesView = new JYPagesView(m_downBaseView, m_with.users);
    m_downPagesView->setObjectName(u"downPagesView"_s);
}

JYMaiMaiView* JYOtherFromPTWTView::jyMaiMaiView() const
{
    return m_jyMaiMaiView;
}

TradeQueryTemplate* JYOtherFromPTWTView::jyChiCangView() const
{
    return m_jyChiCangView;
}

TradeQueryTemplate* JYOtherFromPTWTView::jyPTWTSearchView() const
{
    return m_jyPTWTSearchView;
}

TradeQueryTemplate* JYOtherFromPTWTView::jyPTCJSearchView() const
{
    return m_jyPTCJSearchView;
}

TradeQueryTemplate* JYOtherFromPTWTView::jyPTZJMXSearchView() const
{
    return m_jyPTZJMXSearchView;
}

void JYOtherFromPTWTView::resizeEvent(QResizeEvent* event)
{
    QVBaseTradeView::resizeEvent(event);
    layoutControls();
}

// The embedded views follow their areas by themselves.
void JYOtherFromPTWTView::layoutControls()
{
    // The left side takes half the width but never less than the order view's 782-pixel minimum.
    // For example, at 1200 wide the left gets 782 and the holdings 418; at 2000 each gets 1000.
    // Below 782, the right area shrinks to 0 instead of taking a negative width.
    const int leftWidth = qMax(LeftMinimumWidth, width() / 2);
    m_leftBaseView->setGeometry(0, 0, leftWidth, UpHeight);
    m_upRightView->setGeometry(leftWidth, 0, qMax(0, width() - leftWidth), UpHeight);
    // The bottom area takes everything under the 310-pixel upper row: at 700 high that is 390, of
    // which the strip takes StripHeight and the pages the rest.
    m_downBaseView->setGeometry(0, UpHeight, width(), qMax(0, height() - UpHeight));
    m_downBaseToolMenuView->setGeometry(0, 0, width(), StripHeight);
    RememberedQueryPages::placeToolButtons({m_jyPTWTButton, m_jyPTCJButton, m_jyPTZJMXButton});
    m_downPagesView->setGeometry(0, StripHeight, width(), qMax(0, m_downBaseView->height() - StripHeight));
}

void JYOtherFromPTWTView::didLoad()
{
    // The null checks let a repeated didLoad leave already loaded views in place. loadSearchViews
    // guards each query itself.
    QVBaseTradeView::didLoad();
    if (!m_jyMaiMaiView)
        loadMaiMaiView();
    if (!m_jyChiCangView)
        loadChiCangView();
    loadSearchViews();
    // upThemes comes after loading, so the order view gets its background too. fillPages takes the
    // views and buttons in the same order, so the button at index i shows the view at index i.
    upThemes();
    RememberedQueryPages::fillPages(*m_downPagesView,
                                    {m_jyPTWTSearchView.data(), m_jyPTCJSearchView.data(), m_jyPTZJMXSearchView.data()},
                                    {m_jyPTWTButton, m_jyPTCJButton, m_jyPTZJMXButton});
}

void JYOtherFromPTWTView::loadMaiMaiView()
{
    // Stays null when no layout is built under the name. Otherwise the view is set to follow the
    // left area.
    m_jyMaiMaiView = loadFormNibName<JYMaiMaiView>(JYMaiMaiView::LayoutName, m_with.layouts);
    if (m_jyMaiMaiView)
        AutoresizingMask::fill(m_jyMaiMaiView, m_leftBaseView);
}

void JYOtherFromPTWTView::loadChiCangView()
{
    m_jyChiCangView = loadQuery(ChiCangView);
    if (!m_jyChiCangView)
        return;
    // As delegate, this page receives the holdings table's row double-clicks.
    m_jyChiCangView->setDelegate(this);
    AutoresizingMask::fill(m_jyChiCangView, m_upRightView);
}

void JYOtherFromPTWTView::loadSearchViews()
{
    if (!m_jyPTWTSearchView) {
        m_jyPTWTSearchView = loadQuery(PTWTSearchView);
        // The deal-quantity column is shown only for that broker, and only on the first load,
        // since the check sits inside the null guard.
        if (m_jyPTWTSearchView && customInfo().isQS(DealQuantityBroker))
            m_jyPTWTSearchView->setColumnHidden(false, QString::number(TradeColumnId::DealQuantity));
    }
    if (!m_jyPTCJSearchView)
        m_jyPTCJSearchView = loadQuery(PTCJSearchView);
    if (!m_jyPTZJMXSearchView)
        m_jyPTZJMXSearchView = loadQuery(PTZJMXSearchView);
}

TradeQueryTemplate* JYOtherFromPTWTView::loadQuery(const QString& name) const
{
    // Needs m_downPagesView, which the constructor builds before any load can run.
    return RememberedQueryPages::loadQuery(name, m_with.layouts, *m_downPagesView);
}

const CustomInfo& JYOtherFromPTWTView::customInfo() const
{
    // Uses the injected instance when one was given, else the shared one.
    return injectedOrShared(m_with.customInfo, &CustomInfo::sharedInstance);
}

void JYOtherFromPTWTView::reloadClearTradeDataWithType(qint64 kind)
{
    QVBaseTradeView::reloadClearTradeDataWithType(kind);
    // After the base class clears its data, the bottom pages show the page m_pages remembers
    // again.
    m_pages.showRemembered(*m_downPagesView);
}

void JYOtherFromPTWTView::clickSelectToolMenuButton(QAbstractButton* sender)
{
    m_pages.showClicked(*m_downPagesView, sender);
}

// setStockCode resets the order view, switches it to selling and queries the code. Nothing happens
// while the order view failed to load.
void JYOtherFromPTWTView::doubleClickTableViewRowWithStockCode(const QString& stockCode)
{
    if (m_jyMaiMaiView)
        m_jyMaiMaiView->setStockCode(stockCode);
}

void JYOtherFromPTWTView::reloadThemes()
{
    QVBaseTradeView::reloadThemes();
    upThemes();
}

void JYOtherFromPTWTView::upThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    RememberedQueryPages::styleToolMenu(*m_downBaseToolMenuView);
    const QColor main = skin.jyMaiMai_View_Main_BgColor();
    m_leftBaseView->setJyBackgroundColor(main);
    m_upRightView->setJyBackgroundColor(main);
    // The order view may still be null before didLoad or after a failed load.
    if (m_jyMaiMaiView)
        m_jyMaiMaiView->setJyBackgroundColor(main);
}

/*
 * Builds the new-share page. A fixed-height upper band holds the batch subscription view on the
 * left and the read-only rule text on the right; below it come a strip of three tool buttons and a
 * pages view holding the three query tables. The constructor creates the plain containers and
 * buttons, and didLoad fills the rule text and loads the batch view and tables from their layouts.
 * RememberedQueryPages places the buttons, styles the strip and fills the pages, and through
 * m_pages shows and remembers the selected table per account. upThemes colours everything on each
 * load and theme change.
 */
#include "Trade/GUI_Layer/View/XinGu/JYXinGuShenGou.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYPagesView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/QueryTemplate/RememberedQueryPages.h"
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTemplate.h"
#include "Trade/GUI_Layer/View/XinGu/JYXinguBatchBuyView.h"
#include "Trade/JYViewStateModel.h"
#include "Trade/TradeLayoutRegistry.h"

#include <QTextEdit>

using namespace Qt::StringLiterals;

const QString JYXinGuShenGou::LayoutName = u"JYXinGuShenGou"_s;

const QString JYXinGuShenGou::RuleText = QStringList{
    u""_s,
    u"新股申购规则:"_s,
    u""_s,
    u"1. T+1日公布中签率，T+2日公布中签结果。"_s,
    u""_s,
    u"2. 摇号中签后，应依据中签结果履行资金交收义务，确保资金账户在T+2日16:00前有足够的新股认购资金。"_s,
    u""_s,
    u"3. 投资者认购资金不足的，不足部分视为放弃认购，由此产生的后果及相关法律责任，由投资者自行承担。"
    u"投资者连续12个月内累计出现3次中签但未足额缴款的情形时，自结算参与人最近一次申报其放弃认购的次日起6个月"
    u"(按180个自然日计算，含次日)内不得参与网上新股申购。"_s,
}.join(u'\n');

namespace {

const QString WeituoQuery = u"JYXinguWeituoQuery"_s;
const QString PeiHaoQuery = u"JYXinguPeiHaoQuery"_s;
const QString ZhongQianQuery = u"JYXinguZhongQianQuery"_s;
constexpr double RuleTextPadding = 20.0;
constexpr QPoint BatchViewOrigin(10, 10);

constexpr int UpHeight = 270;
constexpr int UpLeftWidth = 500;
constexpr int ContentInset = 10;
constexpr int StripHeight = RememberedQueryPages::StripHeight;

// Registers a factory under LayoutName during static initialisation, so the page can be created by
// name. The factory builds it without a parent and with default collaborators.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(JYXinGuShenGou::LayoutName, [] { return new JYXinGuShenGou; });
    return true;
}();

} // namespace

JYXinGuShenGou::JYXinGuShenGou(QWidget* parent)
    : JYXinGuShenGou(Collaborators{}, parent)
{
}

// m_pages reads and writes this page's selected index through the view-state model's getter and
// setter, for the users tradeUsers() gives.
JYXinGuShenGou::JYXinGuShenGou(const Collaborators& collaborators, QWidget* parent)
    : QVBaseTradeView(parent, collaborators.users)
    , m_with(collaborators)
    , m_pages(tradeUsers(), &JYViewStateModel::nJYXinGuShenGou_PageView_SelectedIndex,
              &JYViewStateModel::setNJYXinGuShenGou_PageView_SelectedIndex)
{
    buildControls();
    // The initial size only gives layoutControls a geometry to work from; resizeEvent lays out
    // again whenever the real size is set.
    resize(1000, 600);
    layoutControls();
}

JYXinGuShenGou::~JYXinGuShenGou() = default;

void JYXinGuShenGou::buildControls()
{
    const auto area = [this](QWidget* parent, const QString& name) {
        auto* view = new QVBaseTradeView(parent, m_with.users);
        view->setObjectName(name);
        return view;
    };
    m_upBaseView = area(this, u"upBaseView"_s);
    m_upLeftView = area(m_upBaseView, u"upLeftView"_s);
    m_upRightView = area(m_upBaseView, u"upRightView"_s);
    m_upRightContentView = area(m_upRightView, u"upRightContentView"_s);
    m_xinguRuleTextView = new QTextEdit(m_upRightContentView);
    m_xinguRuleTextView->setObjectName(u"xinguRuleTextView"_s);
    m_xinguRuleTextView->setReadOnly(true);
    m_xinguRuleTextView->setFrameShape(QFrame::NoFrame);

    m_downBaseToolMenuView = area(this, u"downBaseToolMenuView"_s);
    m_jySGWTButton = RememberedQueryPages::toolButton(m_downBaseToolMenuView, u"jySGWTButton"_s, u"申购委托"_s);
    m_jyPHCXButton = RememberedQueryPages::toolButton(m_downBaseToolMenuView, u"jyPHCXButton"_s, u"配号查询"_s);
    m_jyZQCXButton = RememberedQueryPages::toolButton(m_downBaseToolMenuView, u"jyZQCXButton"_s, u"中签查询"_s);
    // Each lambda captures its own button, so clickSelectToolMenuButton learns which table to show
    // without consulting sender().
    for (WTButton* button : {m_jySGWTButton, m_jyPHCXButton, m_jyZQCXButton})
        connect(button, &QAbstractButton::clicked, this, [this, button] { clickSelectToolMenuButton(button); });
    m_downPagesView = new JYPagesView(this, m_with.users);
    m_downPagesView->setObjectName(u"downPagesView"_s);
}

JYXinguBatchBuyView* JYXinGuShenGou::jyXinguBatchBuyView() const
{
    return m_jyXinguBatchBuyView;
}

TradeQueryTemplate* JYXinGuShenGou::jySGWTQuery() const
{
    return m_jySGWTQuery;
}

TradeQueryTemplate* JYXinGuShenGou::jyPHCXQuery() const
{
    return m_jyPHCXQuery;
}

TradeQueryTemplate* JYXinGuShenGou::jyZQCXQuery() const
{
    return m_jyZQCXQuery;
}

void JYXinGuShenGou::resizeEvent(QResizeEvent* event)
{
    QVBaseTradeView::resizeEvent(event);
    layoutControls();
}

void JYXinGuShenGou::layoutControls()
{
    m_upBaseView->setGeometry(0, 0, width(), UpHeight);
    m_upLeftView->setGeometry(0, 0, UpLeftWidth, UpHeight);
    // The right area takes whatever the left one leaves, clamped at zero so that a window narrower
    // than 500 gives an empty width rather than a negative one. At width 1000 it is 500 wide, and
    // the content view inside it is 480 by 250 at (10, 10).
    m_upRightView->setGeometry(UpLeftWidth, 0, qMax(0, width() - UpLeftWidth), UpHeight);
    m_upRightContentView->setGeometry(ContentInset, ContentInset, qMax(0, m_upRightView->width() - 2 * ContentInset),
                                      UpHeight - 2 * ContentInset);
    // One pixel in from each side, so the text view does not paint over the border upThemes gives
    // the content view: 478 by 248 in the example above.
    m_xinguRuleTextView->setGeometry(m_upRightContentView->rect().adjusted(1, 1, -1, -1));
    m_downBaseToolMenuView->setGeometry(0, UpHeight, width(), StripHeight);
    RememberedQueryPages::placeToolButtons({m_jySGWTButton, m_jyPHCXButton, m_jyZQCXButton});
    // The pages view takes the height left below the band and the strip, clamped at zero for a
    // window shorter than both.
    m_downPagesView->setGeometry(0, UpHeight + StripHeight, width(), qMax(0, height() - UpHeight - StripHeight));
}

void JYXinGuShenGou::didLoad()
{
    QVBaseTradeView::didLoad();
    m_xinguRuleTextView->document()->setDocumentMargin(RuleTextPadding);
    m_xinguRuleTextView->setPlainText(RuleText);
    // Each subview is loaded only while its pointer is null. A second didLoad therefore creates no
    // duplicates, and a subview that was destroyed (its QPointer reset) is loaded again.
    if (!m_jyXinguBatchBuyView) {
        m_jyXinguBatchBuyView = loadFormNibName<JYXinguBatchBuyView>(JYXinguBatchBuyView::LayoutName, m_with.layouts);
        // The layout may yield no view; the page then goes without one, and upThemes skips it.
        if (m_jyXinguBatchBuyView) {
            m_jyXinguBatchBuyView->setParent(m_upLeftView);
            m_jyXinguBatchBuyView->move(BatchViewOrigin);
            m_jyXinguBatchBuyView->show();
        }
    }
    if (!m_jySGWTQuery)
        m_jySGWTQuery = loadQuery(WeituoQuery);
    if (!m_jyPHCXQuery)
        m_jyPHCXQuery = loadQuery(PeiHaoQuery);
    if (!m_jyZQCXQuery)
        m_jyZQCXQuery = loadQuery(ZhongQianQuery);
    // Themes are applied after the loads so that the batch view, now present, gets its background
    // and border.
    upThemes();
    // Runs on every didLoad with the tables and buttons in matching order; a table that failed to
    // load is passed as null through data().
    RememberedQueryPages::fillPages(*m_downPagesView, {m_jySGWTQuery.data(), m_jyPHCXQuery.data(), m_jyZQCXQuery.data()},
                                    {m_jySGWTButton, m_jyPHCXButton, m_jyZQCXButton});
}

TradeQueryTemplate* JYXinGuShenGou::loadQuery(const QString& name)
{
    return RememberedQueryPages::loadQuery(name, m_with.layouts, *m_downPagesView);
}

void JYXinGuShenGou::reloadClearTradeDataWithType(qint64 kind)
{
    QVBaseTradeView::reloadClearTradeDataWithType(kind);
    // The base reload runs first, and then the table remembered for the now active account is
    // shown.
    m_pages.showRemembered(*m_downPagesView);
}

void JYXinGuShenGou::clickSelectToolMenuButton(QAbstractButton* sender)
{
    m_pages.showClicked(*m_downPagesView, sender);
}

void JYXinGuShenGou::reloadThemes()
{
    QVBaseTradeView::reloadThemes();
    upThemes();
}

void JYXinGuShenGou::upThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    const QColor main = skin.jyXGBatchBuyView_View_Main_BgColor();
    // The four upper containers share the batch view's main colour.
    for (QVBaseTradeView* area : {m_upBaseView, m_upLeftView, m_upRightView, m_upRightContentView})
        area->setJyBackgroundColor(main);
    // update() follows the border settings so that a view already on screen repaints with them.
    const auto border = [&skin](QVBaseView& view) {
        view.setAllBorder(true);
        view.setBorderWidth(skin.border_Width());
        view.setBorderColor(skin.broder_Color());
        view.update();
    };
    border(*m_upRightContentView);
    RememberedQueryPages::styleToolMenu(*m_downBaseToolMenuView);
    m_downPagesView->setJyBackgroundColor(skin.window_contentView_BgColor());
    // Before the first didLoad the batch view does not exist, so a theme change then leaves it to
    // didLoad's own call of upThemes.
    if (m_jyXinguBatchBuyView) {
        m_jyXinguBatchBuyView->setJyBackgroundColor(main);
        border(*m_jyXinguBatchBuyView);
    }
    // Base and Window both take the main colour, so the read-only text area matches the content
    // view around it.
    WidgetPalette::setColor(m_xinguRuleTextView, {QPalette::Base, QPalette::Window}, main);
    WidgetPalette::setColor(m_xinguRuleTextView, {QPalette::Text}, skin.jyXinGuShenGou_TextView_Rule_TextColor());
}

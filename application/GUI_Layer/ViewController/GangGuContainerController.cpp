/*
 * Sets up the Hong Kong stock container: three menu buttons over tabbed list controllers, a tips
 * bar next to the list, and a right column with intraday and K-line charts. Each button shows the
 * list tab of the same index. Every Hong Kong list the tabs create reports its selected row
 * through m_selectionBlock to the right column. The tips bar carries a delay notice with a
 * feedback link, unless isQSCustomizedVersion holds; the link opens only through openTipsLink.
 */
#include "GUI_Layer/ViewController/GangGuContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/GangGuBaseTableViewController.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/Endpoints.h"
#include "Platform/FrameConversion.h"
#include "Platform/UrlOpener.h"
#include "Public/CustomInfo.h"

#include <QLabel>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr int TipsHeight = 24;
constexpr int TipsIndent = 8;
constexpr int LinkLength = 4;
// The link ends one character before the text does.
constexpr int LinkStartFromEnd = 5;
const QColor BarBorder(226, 233, 239);
const QColor TipsBackground(250, 208, 92);

RightChartColumn::Setup columnSetup()
{
    RightChartColumn::Setup setup;
    setup.arrangement = RightChartColumn::Arrangement::IntradayAndKLine;
    setup.upperInstanceId = QuoteInstanceIds::GangGuIntraday;
    setup.lowerInstanceId = QuoteInstanceIds::GangGuKLine;
    setup.ownTableKeys = {GangGuContainerController::tableKey()};
    return setup;
}

} // namespace

const QStringList& GangGuContainerController::listClasses()
{
    static const QStringList classes{u"AllGangGuTableViewController"_s, u"GangGuZhuBanTableViewController"_s,
                                     u"GangGuChuangYeTableViewController"_s};
    return classes;
}

const QString& GangGuContainerController::tableKey()
{
    static const QString key = u"GangGuStock"_s;
    return key;
}

QString GangGuContainerController::hyperlinkFromString(const QString& text, const QUrl& url)
{
    // Texts shorter than five characters have no room for the link and come back only escaped.
    if (text.size() < LinkStartFromEnd)
        return text.toHtmlEscaped();
    // For a 10-character text, location is 5, so characters 0–4 stay plain, 5–8 form the link and
    // 9 stays plain. The tip text therefore links the four characters before its closing full
    // stop.
    const qsizetype location = text.size() - LinkStartFromEnd;
    // Every part and the URL are HTML-escaped, so the text cannot add markup of its own.
    return text.left(location).toHtmlEscaped()
           + u"<a href=\"%1\" style=\"color: #0000ff; text-decoration: underline;\">%2</a>"_s.arg(
               url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.mid(location, LinkLength).toHtmlEscaped())
           + text.mid(location + LinkLength).toHtmlEscaped();
}

GangGuContainerController::GangGuContainerController(QObject* parent, NotificationCenter* center,
                                                     ContainerPartsFactory* parts, const CustomInfo* customInfo,
                                                     const Endpoints* endpoints, UrlOpener* urls)
    : MarketContainerController(columnSetup(), parent, center, parts)
    , m_customInfo(customInfo ? customInfo : &CustomInfo::sharedInstance())
    , m_endpoints(endpoints ? endpoints : &Endpoints::sharedInstance())
    , m_urls(urls ? urls : &UrlOpener::sharedInstance())
{
    // The block holds the container through a QPointer, so a list calling it after the container
    // is gone does nothing.
    m_selectionBlock = [self = QPointer(this)](const QVariantList& record) {
        if (self)
            self->refreshRightView(record);
    };
}

GangGuContainerController::~GangGuContainerController() = default;

// The tips bar sits between the menu bar and the list, as wide as the list.
MarketContainerController::Frame GangGuContainerController::layoutResource()
{
    const Frame frame = frameLayout();
    m_quanBuGangGuBtn = addMenuButton(frame.topView, u"全部港股"_s, 8);
    m_gangGuZhuBanBtn = addMenuButton(frame.topView, u"港股主板"_s, 96);
    // The buttons are placed at x 8, 96 and 184; the third is given width 90 for its longer title.
    m_gangGuChuangYeBtn = addMenuButton(frame.topView, u"港股创业板"_s, 184, 90);
    QRectF list = FrameConversion::frame(frame.viewForTable);
    m_tipsView = new QVBaseView(frame.view);
    FrameConversion::place(m_tipsView, QRectF(0, list.height() - TipsHeight, list.width(), TipsHeight));
    AutoresizingMask::set(m_tipsView, AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleBottomMargin);
    // The list gives up the 24-pixel strip that the tips bar now covers.
    list.setHeight(list.height() - TipsHeight);
    FrameConversion::place(frame.viewForTable, list);
    m_tipsTextField = new QLabel(m_tipsView);
    connect(m_quanBuGangGuBtn, &QVButton::clicked, this, [this] { quanBuGangGuBtnClicked(m_quanBuGangGuBtn); });
    connect(m_gangGuZhuBanBtn, &QVButton::clicked, this, [this] { gangGuZhuBanBtnClicked(m_gangGuZhuBanBtn); });
    connect(m_gangGuChuangYeBtn, &QVButton::clicked, this,
            [this] { gangGuChuangYeBtnClicked(m_gangGuChuangYeBtn); });
    return frame;
}

void GangGuContainerController::viewDidLoad()
{
    MarketContainerController::viewDidLoad();
    // The steps after this use the buttons and tips bar built in layoutResource. The first button
    // is marked selected to match tab 0, which initTabBarViewController shows.
    initObjects();
    styleBars();
    initViewForTips();
    initToolBarItems();
    styleMenuButtons();
    initTabBarViewController();
    rightColumn().setViewForRightView();
    rightColumn().setRightTopView();
    rightColumn().setRightBottomView();
    m_quanBuGangGuBtn->setIsSelected(true);
    applyCurrentTheme();
    // After the theme, which paints the container's own views white.
    m_tipsView->setBackgroundColor(TipsBackground);
}

QVButton* GangGuContainerController::quanBuGangGuBtn()
{
    // view() is touched first so the button built during layout exists when it is returned; the
    // other accessors do the same.
    view();
    return m_quanBuGangGuBtn;
}

QVButton* GangGuContainerController::gangGuZhuBanBtn()
{
    view();
    return m_gangGuZhuBanBtn;
}

QVButton* GangGuContainerController::gangGuChuangYeBtn()
{
    view();
    return m_gangGuChuangYeBtn;
}

QVBaseView* GangGuContainerController::tipsView()
{
    view();
    return m_tipsView;
}

QLabel* GangGuContainerController::tipsTextField()
{
    view();
    return m_tipsTextField;
}

QUrl GangGuContainerController::feedbackAddress() const
{
    // The tips link and openTipsLink both compare against this address.
    return QUrl(m_endpoints->feedbackHost() + u"/liuyan/new/wen"_s);
}

void GangGuContainerController::styleBars()
{
    for (QVBaseView* bar : {topView(), m_tipsView.data()}) {
        bar->setTopBorder(true);
        bar->setBorderColor(BarBorder);
    }
    rightColumn().setAlsoWidenedViews({topView(), m_tipsView.data()});
}

// Links open only through openTipsLink, never by the label itself.
void GangGuContainerController::initViewForTips()
{
    QLabel* field = m_tipsTextField;
    field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    // With external links off, a click only emits linkActivated, which openTipsLink handles.
    field->setOpenExternalLinks(false);
    field->setAutoFillBackground(false);
    field->setAttribute(Qt::WA_TranslucentBackground);
    field->setIndent(TipsIndent);
    QFont font = field->font();
    font.setPixelSize(13);
    field->setFont(font);
    // The customized build shows the delay notice as plain text, without the feedback sentence or
    // link.
    if (m_customInfo->isQSCustomizedVersion()) {
        field->setTextFormat(Qt::PlainText);
        field->setText(u"温馨提示：您所看到的港股数据延迟15min。"_s);
    } else {
        field->setTextFormat(Qt::RichText);
        field->setText(hyperlinkFromString(
            u"温馨提示：您所看到的港股数据延迟15min，实时的行情需要购买港股L2，若需要购买请反馈留言。"_s,
            feedbackAddress()));
    }
    connect(field, &QLabel::linkActivated, this, &GangGuContainerController::openTipsLink);
    AutoresizingMask::fill(field, m_tipsView);
}

void GangGuContainerController::openTipsLink(const QString& link)
{
    const QUrl address = feedbackAddress();
    // Only a link equal to the feedback address is opened; any other href is ignored.
    if (QUrl(link) == address)
        m_urls->open(address);
}

void GangGuContainerController::initToolBarItems()
{
    // Set only while empty, so a second call does not replace the items.
    if (toolBarItems().isEmpty())
        setToolBarItems({m_quanBuGangGuBtn, m_gangGuZhuBanBtn, m_gangGuChuangYeBtn});
}

void GangGuContainerController::listCreated(HuShenBaseTableViewController* list)
{
    // Only Hong Kong lists get the block; a list of any other class is left as it is.
    if (auto* gangGu = qobject_cast<GangGuBaseTableViewController*>(list))
        gangGu->setSeletedRowDidChangedBlock(m_selectionBlock);
}

void GangGuContainerController::initTabBarViewController()
{
    // The tabs are made once from listClasses, and a button's index is its tab's index in that
    // list.
    if (!m_gangGuTabbarController)
        m_gangGuTabbarController = makeListTabs(listClasses());
    showListTab(m_gangGuTabbarController, 0);
}

void GangGuContainerController::buttonPressed(QWidget* sender, quint64 tab)
{
    view();
    setSelectedItem(sender);
    showListTab(m_gangGuTabbarController, tab);
}

void GangGuContainerController::quanBuGangGuBtnClicked(QWidget* sender)
{
    buttonPressed(sender, 0);
}

void GangGuContainerController::gangGuZhuBanBtnClicked(QWidget* sender)
{
    buttonPressed(sender, 1);
}

void GangGuContainerController::gangGuChuangYeBtnClicked(QWidget* sender)
{
    buttonPressed(sender, 2);
}

void GangGuContainerController::refreshRightView(const QVariantList& record)
{
    rightColumn().refreshRightView(record);
}

void GangGuContainerController::leaveScreen()
{
    // Leaving the screen runs deleteOrder on the right column.
    deleteOrder();
}

void GangGuContainerController::deleteOrder()
{
    rightColumn().deleteOrderForRightView();
}

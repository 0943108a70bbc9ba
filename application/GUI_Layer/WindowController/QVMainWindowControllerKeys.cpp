// Keys, menu actions and jumps of the main window.
#include "GUI_Layer/WindowController/QVMainWindowController.h"

#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/AppKit/QuitAction.h"
#include "GUI_Layer/ViewController/个股控制器/个股/GeGuViewController.h"
#include "GUI_Layer/ViewController/HuShenViewController.h"
#include "GUI_Layer/ViewController/NavigationBarViewController.h"
#include "GUI_Layer/ViewController/StateBarLeftViewController.h"
#include "GUI_Layer/ViewController/ZiXuanGuViewController.h"
#include "GUI_Layer/WindowController/HistoryFenshiWindowController.h"
#include "GUI_Layer/WindowController/QVCustomTextFieldForKBSpirit.h"
#include "GUI_Layer/WindowController/QVKeyboardSpiritWindowController.h"
#include "Platform/FrameConversion.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Public/GeGuJump.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMainWindow>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

using namespace MacKeyCode;

// Keys the main window routes itself, or drops; every other key opens the keyboard spirit.
constexpr quint16 RoutedKeys[] = {ReturnKey, EnterKey, SpaceKey, DeleteKey, 122, 120, F3Key, F4Key, 96, F6Key,
                                  98,        100,      101,      F10Key, F12Key, LeftArrowKey, RightArrowKey,
                                  DownArrowKey, UpArrowKey};

// An empty code (a Qt key the table has no code for) counts as not routed, so keyDown hands it to
// the keyboard spirit unless Command is held.
bool isRouted(std::optional<quint16> code)
{
    // A linear search over the nineteen codes; a code appearing in RoutedKeys but having no case
    // in keyDown's switch is still routed, so it is dropped rather than sent to the spirit.
    return code && std::find(std::begin(RoutedKeys), std::end(RoutedKeys), *code) != std::end(RoutedKeys);
}

// A modifier alone is no key typed.
bool isModifierOnly(int key)
{
    // Without this check, pressing Shift or Control alone would open the keyboard spirit, because
    // those keys are not in RoutedKeys.
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// The recently-viewed list's id in quotationTableEntrance; jumpToQuotationTable falls back to it
// when the notification's object is invalid or cannot convert to int.
constexpr int QuotaTableNotGiven = 12;
// The A-share container's list ids in the market page.
constexpr int HuShenAGuLists[] = {321, 322, 323, 324, 325, 326, 361, 362, 363, 364, 365, 366, 367};

} // namespace

void QVMainWindowController::setMainMenu()
{
    auto* menu = new QMenuBar(window());
    // Connects a new item's triggered signal to a member of this controller and returns the item,
    // so a caller can chain setShortcut onto it.
    const auto add = [this](QMenu* into, const QString& title, void (QVMainWindowController::*action)()) {
        QAction* item = into->addAction(title);
        connect(item, &QAction::triggered, this, action);
        return item;
    };
    // The platform gives every program this menu with its quit item; here it stands in.
    QMenu* application = menu->addMenu(QCoreApplication::applicationName());
    // Built with the main window as its argument.
    application->addAction(QuitAction::create(window()));
    QMenu* quotes = menu->addMenu(u"行情"_s);
    // Escape belongs to the menu in every window of the application, as menu keys do, so
    // that it never reaches a window's own key handling (the history window's included).
    QAction* back = add(quotes, u"返回"_s, &QVMainWindowController::fanhuiEntrance);
    // The shortcut's context is widened on the next line; with Qt's default window context, Escape
    // would act only while this window is active.
    back->setShortcut(Qt::Key_Escape);
    back->setShortcutContext(Qt::ApplicationShortcut);
    quotes->addSeparator();
    add(quotes, u"上海A股"_s, &QVMainWindowController::shangHaiAGuEntrance);
    add(quotes, u"深圳A股"_s, &QVMainWindowController::shenZhenAGuEntrance);
    add(quotes, u"上证指数"_s, &QVMainWindowController::shangZhengZhiShuEntrance);
    add(quotes, u"深证成指"_s, &QVMainWindowController::shenZhengChengZhiEntrance);
    add(quotes, u"自选股"_s, &QVMainWindowController::ziXuanGuEntrance);
    QMenu* stock = menu->addMenu(u"个股"_s);
    // F5 and F8 reach the page through these items only: the window's own key handling ignores them.
    add(stock, u"分时/K线切换"_s, &QVMainWindowController::fenShiKLineSwitch)->setShortcut(Qt::Key_F5);
    add(stock, u"K线周期切换"_s, &QVMainWindowController::KLineCycleSwitch)->setShortcut(Qt::Key_F8);
    add(stock, u"个股资料"_s, &QVMainWindowController::geGuZiLiaoEntrance);
    stock->addSeparator();
    add(stock, u"前复权"_s, &QVMainWindowController::qianFuQuanEntrance);
    add(stock, u"后复权"_s, &QVMainWindowController::houFuQuanEntrance);
    // Relies on window() being the QMainWindow that loadWindow builds; the customisation then
    // rewrites titles of the menu bar already installed.
    static_cast<QMainWindow*>(window())->setMenuBar(menu);
    m_customInfo.replaceMainMenuTitle(menu);
}

QMenuBar* QVMainWindowController::mainMenu()
{
    // QMainWindow::menuBar makes an empty bar if none is set, so calling this before setMainMenu
    // yields a bar without the menus.
    return static_cast<QMainWindow*>(window())->menuBar();
}

// ---- Keys

void QVMainWindowController::keyDown(QKeyEvent* event)
{
    // A modifier alone returns here before any lookup, so neither the spirit nor a routed action
    // sees it.
    if (isModifierOnly(event->key()))
        return;
    // Qt key values are translated into the platform key codes that RoutedKeys and the switch use.
    const std::optional<quint16> code = KeyCodeTable::keyCode(Qt::Key(event->key()));
    if (!isRouted(code)) {
        // Unrouted keys held with Command are dropped so that menu shortcuts do not also type into
        // the spirit; any other unrouted key opens the spirit and passes it this key.
        if (!(KeyCodeTable::modifierFlags(event->modifiers()) & KeyCodeTable::CommandFlag))
            showKeyBoardSpiritWindow(event);
        return;
    }
    switch (*code) {
    case ReturnKey:
    case EnterKey:
        // Return and the keypad's Enter take the same path.
        returnKeyDown(event);
        break;
    case SpaceKey:
        // Space goes to the stock page only when its navigation button is selected; otherwise it
        // is dropped.
        if (isGeGuButtonSelected())
            m_geGuViewController->keyDownInMainWindow(event);
        break;
    case F3Key:
        showViewForF3();
        break;
    case F4Key:
        showViewForF4();
        break;
    case F6Key:
        showViewForF6();
        break;
    case F10Key:
        showViewForF10();
        break;
    case F12Key:
        // F12 behaves like a click on the navigation bar's trade button.
        navigationBarItemSelected(m_navigationBarVC->TradeBtn());
        break;
    case LeftArrowKey:
        actionForLeftArrowKeyDown();
        break;
    case RightArrowKey:
        actionForRightArrowKeyDown();
        break;
    case DownArrowKey:
        actionForDownArrowKeyDown();
        break;
    case UpArrowKey:
        actionForUpArrowKeyDown();
        break;
    default:
        // Delete, F1, F2, F5, F7, F8 and F9 do nothing as keys.
        break;
    }
}

void QVMainWindowController::returnKeyDown(QKeyEvent* event)
{
    // The stock page gets the first chance at Return; only a false result lets the key go on to
    // the page-specific handling below.
    if (isGeGuButtonSelected() && m_geGuViewController->keyDownInMainWindow(event))
        return;
    // The selected navigation button picks the receiver; on the stock page a Return the page did
    // not take toggles between intraday and K-line through showViewForF5.
    if (m_navigationBarVC->SelfStockBtn()->isSelected())
        m_ziXuanGuViewController->keyDownFromSuper(event);
    else if (m_navigationBarVC->QuotaBtn()->isSelected())
        m_huShenViewController->keyDownFromSuper(event);
    else if (isGeGuButtonSelected())
        showViewForF5();
}

void QVMainWindowController::mouseDown()
{
    // Does nothing until the spirit has been made once.
    if (!m_qvKBSpriritWC)
        return;
    // The typed text is cleared before closing, so the next time the spirit opens it starts empty;
    // the controller itself is kept.
    if (QLineEdit* field = m_qvKBSpriritWC->keyboardTextField())
        field->clear();
    m_qvKBSpriritWC->close();
}

void QVMainWindowController::ESCKeyDown()
{
    // Escape steps back in layers: an open history window closes first, then the stock page may
    // consume the key, and only after both is the close-on-Escape notification posted and the
    // previous page shown.
    if (m_historyFenshiWC && m_historyFenshiWC->isWindowLoaded()) {
        m_historyFenshiWC->closeWindow();
        return;
    }
    if (m_geGuViewController->ESCKeyDown())
        return;
    m_center.post(AppNotification::ShouldCloseWindowWhenESCKeyDownNotification);
    backToLastPage();
}

bool QVMainWindowController::isGeGuButtonSelected() const
{
    // The null check keeps this false if the navigation bar has no stock button.
    const QVButton* button = m_navigationBarVC->GeGuBtn();
    return button && button->isSelected();
}

bool QVMainWindowController::isGeGuPageShown() const
{
    // Asks the page container instead of the navigation bar, so it can differ from
    // isGeGuButtonSelected while the two are out of step.
    return m_topLevelTabbarController->selectedViewController() == m_geGuViewController;
}

// Pages not shown are taken out of the window hidden, so this holds only while the page shows.
bool QVMainWindowController::isGeGuViewVisible() const
{
    // isViewLoaded is checked first so that view() is never asked of a page that has not loaded
    // its view.
    return m_geGuViewController->isViewLoaded() && !m_geGuViewController->view()->isHidden();
}

// ---- Function keys

void QVMainWindowController::showViewForF3()
{
    // The same jump as the status bar's Shanghai button and the quick key "03".
    jumpToGeGuControllerWithStockCode(u"1A0001"_s, u"USHI"_s);
}

void QVMainWindowController::showViewForF4()
{
    jumpToGeGuControllerWithStockCode(u"399001"_s, u"USZI"_s);
}

void QVMainWindowController::showViewForF5()
{
    // Toggling only happens on the stock page; on any other page F5 does nothing.
    if (isGeGuButtonSelected())
        m_geGuViewController->switchFenShiKLine();
}

void QVMainWindowController::showViewForF6()
{
    jumpToZiXuanGu();
}

void QVMainWindowController::showViewForF8()
{
    // Reached from the menu's K-line cycle item; the window's own key handling never calls it.
    if (isGeGuPageShown())
        m_geGuViewController->switchKLineCycle();
}

void QVMainWindowController::showViewForF10()
{
    if (isGeGuPageShown())
        m_geGuViewController->showGeGuZiLiao();
}

void QVMainWindowController::actionForUpArrowKeyDown()
{
    // The four arrow keys act only while the stock page's view is on screen and do nothing
    // elsewhere.
    if (isGeGuViewVisible())
        m_geGuViewController->upArrowKeyDown();
}

void QVMainWindowController::actionForDownArrowKeyDown()
{
    if (isGeGuViewVisible())
        m_geGuViewController->downArrowKeyDown();
}

void QVMainWindowController::actionForLeftArrowKeyDown()
{
    if (isGeGuViewVisible())
        m_geGuViewController->leftArrowKeyDown();
}

void QVMainWindowController::actionForRightArrowKeyDown()
{
    if (isGeGuViewVisible())
        m_geGuViewController->rightArrowKeyDown();
}

// ---- Menu actions

void QVMainWindowController::fanhuiEntrance()
{
    ESCKeyDown();
}

void QVMainWindowController::shangHaiAGuEntrance()
{
    jumpToShangHaiAGu();
}

void QVMainWindowController::shenZhenAGuEntrance()
{
    jumpToShenZhenAGu();
}

void QVMainWindowController::shangZhengZhiShuEntrance()
{
    showViewForF3();
}

void QVMainWindowController::shenZhengChengZhiEntrance()
{
    showViewForF4();
}

void QVMainWindowController::fenShiKLineSwitch()
{
    // The same check as showViewForF5 runs first, so the test is made twice before toggling.
    if (isGeGuButtonSelected())
        showViewForF5();
}

void QVMainWindowController::ziXuanGuEntrance()
{
    showViewForF6();
}

void QVMainWindowController::geGuZiLiaoEntrance()
{
    if (isGeGuButtonSelected())
        showViewForF10();
}

void QVMainWindowController::KLineCycleSwitch()
{
    // Needs the stock view visible here and, inside showViewForF8, the stock page selected in the
    // container as well.
    if (isGeGuViewVisible())
        showViewForF8();
}

void QVMainWindowController::qianFuQuanEntrance()
{
    // Both price-adjustment items go to the stock page only while the container shows it.
    if (isGeGuPageShown())
        m_geGuViewController->shortcutKeyToQianFuQuan();
}

void QVMainWindowController::houFuQuanEntrance()
{
    if (isGeGuPageShown())
        m_geGuViewController->shortcutKeyToHouFuQuan();
}

// ---- Status bar

void QVMainWindowController::shangZhengOverBtnClicked()
{
    showViewForF3();
    // After the jump the index tickers drop their subscription and subscribe again;
    // renewIndexTickers keeps that order.
    renewIndexTickers();
}

void QVMainWindowController::shenZhengOverBtnClicked()
{
    showViewForF4();
    renewIndexTickers();
}

void QVMainWindowController::chuangYeBanOverBtnClicked()
{
    jumpToGeGuControllerWithStockCode(u"399006"_s, u"USZI"_s);
    renewIndexTickers();
}

void QVMainWindowController::renewIndexTickers()
{
    // The existing order is cancelled before a new one is requested, so the two never overlap.
    m_indexStateVC->deleteOrder();
    m_indexStateVC->requestForIndexState();
}

// ---- Keyboard spirit

void QVMainWindowController::showKeyBoardSpriritWindow()
{
    // Made on first use with this controller as its Qt parent, so it lives until the main window
    // controller does; later calls reuse it.
    if (!m_qvKBSpriritWC)
        m_qvKBSpriritWC = new QVKeyboardSpiritWindowController({m_with.dataService, &m_selfStocks, &m_center}, this);
    QWidget* spirit = m_qvKBSpriritWC->window();
    // Placed again on each showing, so the spirit follows the main window if it moved or resized.
    spirit->move(keyboardSpiritOrigin(spirit->frameGeometry().size()));
    m_qvKBSpriritWC->showWindow();
}

// 5 points in from the main window's right edge and 30 above its bottom, over the status bar.
QPoint QVMainWindowController::keyboardSpiritOrigin(const QSize& spiritSize) const
{
    // For example, a main frame 1200 wide at x 100 and a spirit 300 wide give x = 100 + 1200 − 300
    // − 5 = 995.
    return cornerOrigin(spiritSize, 5, 30);
}

// In the main window's bottom-right corner, on top of the ticker bar.
QPoint QVMainWindowController::historyFenshiOrigin(const QSize& historySize) const
{
    // The raise equals the ticker bar's current height, so the history window sits flush on top of
    // that bar.
    return cornerOrigin(historySize, 0, m_indexStateVC->view()->height());
}

QPoint QVMainWindowController::cornerOrigin(const QSize& size, qreal rightInset, qreal bottomRaise) const
{
    QWidget* main = const_cast<QVMainWindowController*>(this)->window();
    // The height is one past the bottom of the virtual desktop, or, when the window has no screen,
    // one past the window's own bottom edge; both conversions use this same value.
    const qreal screenHeight = main->screen() ? main->screen()->virtualGeometry().bottom() + 1 : main->frameGeometry().bottom() + 1;
    // The frame is converted out of Qt coordinates so that adding bottomRaise to y moves the
    // window up from the main window's bottom edge, then converted back.
    const QRectF mainFrame = FrameConversion::fromQt(QRectF(main->frameGeometry()), screenHeight);
    const QRectF frame(mainFrame.x() + mainFrame.width() - size.width() - rightInset, mainFrame.y() + bottomRaise,
                       size.width(), size.height());
    return FrameConversion::toQt(frame, screenHeight).topLeft().toPoint();
}

void QVMainWindowController::showKeyBoardSpiritWindow(QKeyEvent* event)
{
    showKeyBoardSpriritWindow();
    // The spirit is shown before it is given the key, so the first key typed becomes its input.
    m_qvKBSpriritWC->keyDownThenRequest(event);
}

// ---- Lists

void QVMainWindowController::quotationTableEntrance(qint32 tableId)
{
    // Single ids and ranges are matched first; 331–335 all open the board-hot-spot sub-page
    // whatever the id, and 341–343 and 351–353 likewise collapse to one page each.
    switch (tableId) {
    case 11: jumpToZiXuanGu(); return;
    case 12: jumpToZuiJinLiuLan(); return;
    case 311: jumpToHuShenZhiShu(); return;
    case 312: jumpToZhongYaoZhiShu(); return;
    case 313: jumpToGuZhiQiHuo(); return;
    case 331: case 332: case 333: case 334: case 335: jumpToBanKuaiReDian(); return;
    case 341: case 342: case 343: jumpToHongKongQuotaTable(); return;
    case 351: case 352: case 353: jumpToMeiGuQuatoTable(); return;
    default: break;
    }
    // Any other id opens something only if it is an A-share list id; for example 322 posts "322"
    // after showing the A-share sub-page, and 0 or 999 do nothing.
    if (std::find(std::begin(HuShenAGuLists), std::end(HuShenAGuLists), tableId) != std::end(HuShenAGuLists))
        jumpToHuShenAGuList(tableId);
}

void QVMainWindowController::jumpToQuotationTable(const QVariant& object)
{
    // An invalid object, or one whose type cannot convert to int, falls back to id 12.
    const bool readable = object.isValid() && object.canConvert<int>();
    quotationTableEntrance(readable ? object.toInt() : QuotaTableNotGiven);
}

void QVMainWindowController::jumpToZuiJinLiuLan()
{
    showPage(ZiXuanGu, m_navigationBarVC->SelfStockBtn());
    // Index 1 of the self-stock page's inner tabs is the recently-viewed tab, and its button is
    // marked selected to match.
    m_ziXuanGuViewController->ziXuanTabbarController()->setSelectedIndex(1);
    m_ziXuanGuViewController->setSelectedItem(m_ziXuanGuViewController->recentlyStock());
}

void QVMainWindowController::showHuShenSubPage(int subPage, QVButton* button)
{
    // Sub-page indices used in this file: 0 A-shares, 1 board hot spots, 2 indices, 3 Hong Kong, 4
    // US.
    m_huShenViewController->huShenTabbarController()->setSelectedIndex(quint64(subPage));
    m_huShenViewController->setSelectedItem(button);
}

void QVMainWindowController::jumpToHuShenAGuList(int listId)
{
    showPage(HuShen, m_navigationBarVC->QuotaBtn());
    showHuShenSubPage(0, m_huShenViewController->huShenBtn());
    // The list id travels as a decimal string, posted only after the page and sub-page are shown,
    // so the A-share container is on screen when it switches table.
    m_center.post(AppNotification::SwitchHuSheAGuSubTableNotification, QString::number(listId));
}

void QVMainWindowController::jumpToHuShenAGu() { jumpToHuShenAGuList(321); }
void QVMainWindowController::jumpToShangHaiAGu() { jumpToHuShenAGuList(322); }
void QVMainWindowController::jumpToShenZhenAGu() { jumpToHuShenAGuList(323); }
void QVMainWindowController::jumpToZhongXiaoBan() { jumpToHuShenAGuList(324); }
void QVMainWindowController::jumpToChuangYeBan() { jumpToHuShenAGuList(325); }
void QVMainWindowController::jumpToFengXianJingShiGu() { jumpToHuShenAGuList(326); }
void QVMainWindowController::jumpToHuShenClosedEndFund() { jumpToHuShenAGuList(361); }
void QVMainWindowController::jumpToShangHaiClosedEndFund() { jumpToHuShenAGuList(362); }
void QVMainWindowController::jumpToShenZhenClosedEndFund() { jumpToHuShenAGuList(363); }
void QVMainWindowController::jumpToETF() { jumpToHuShenAGuList(364); }
void QVMainWindowController::jumpToLOF() { jumpToHuShenAGuList(365); }
void QVMainWindowController::jumpToT0Fund() { jumpToHuShenAGuList(366); }
void QVMainWindowController::jumpToStructuredFund() { jumpToHuShenAGuList(367); }

void QVMainWindowController::jumpToBanKuaiReDian()
{
    showPage(HuShen, m_navigationBarVC->QuotaBtn());
    showHuShenSubPage(1, m_huShenViewController->banKuaiReDianBtn());
}

// Important indices and index futures share the indices' sub-page, which picks its own table.
void QVMainWindowController::jumpToHuShenZhiShu()
{
    showPage(HuShen, m_navigationBarVC->QuotaBtn());
    showHuShenSubPage(2, m_huShenViewController->guZhiBtn());
}

void QVMainWindowController::jumpToZhongYaoZhiShu() { jumpToHuShenZhiShu(); }
void QVMainWindowController::jumpToGuZhiQiHuo() { jumpToHuShenZhiShu(); }

void QVMainWindowController::jumpToHongKongQuotaTable()
{
    // Here the sub-page is picked before the market page is shown, the reverse of the A-share,
    // board and index jumps.
    showHuShenSubPage(3, m_huShenViewController->gangGuStockBtn());
    showPage(HuShen, m_navigationBarVC->QuotaBtn());
}

void QVMainWindowController::jumpToMeiGuQuatoTable()
{
    showHuShenSubPage(4, m_huShenViewController->meiGuStockBtn());
    showPage(HuShen, m_navigationBarVC->QuotaBtn());
}

// ---- Stocks and quick keys

void QVMainWindowController::jumpToGeGuControllerWithStockCode(const QString& code, const QString& market)
{
    // The jump is made through GeGuJump with the self-stock store and notification centre, not by
    // this controller selecting the page itself.
    GeGuJump::jumpToGeGuControllerWithStockCode(code, market, m_selfStocks, m_center);
}

void QVMainWindowController::jumpToGeguViewController()
{
    // Returning when the stock page is already selected keeps showPage from running again and
    // overwriting the remembered previous page.
    if (m_topLevelTabbarController->selectedIndex() == GeGu)
        return;
    showPage(GeGu, m_navigationBarVC->GeGuBtn());
}

void QVMainWindowController::jumpWhenAQuickKeySelectedInKBSpirite(const QVariant& object)
{
    if (!object.isValid())
        return;
    const QString code = object.toString();
    using Jump = void (QVMainWindowController::*)();
    // Fixed codes that act on any page; for example "61" and "1" both open the Shanghai A-share
    // list.
    static const std::pair<const char*, Jump> Table[] = {
        {"1", &QVMainWindowController::jumpToShangHaiAGu},  {"3", &QVMainWindowController::jumpToShenZhenAGu},
        {"61", &QVMainWindowController::jumpToShangHaiAGu}, {"63", &QVMainWindowController::jumpToShenZhenAGu},
        {"06", &QVMainWindowController::showViewForF6},     {"60", &QVMainWindowController::jumpToHuShenAGu},
        {"94", &QVMainWindowController::jumpToBanKuaiReDian}, {"03", &QVMainWindowController::showViewForF3},
        {"04", &QVMainWindowController::showViewForF4},
    };
    for (const auto& [key, jump] : Table) {
        if (code == QLatin1StringView(key)) {
            (this->*jump)();
            return;
        }
    }
    // Codes outside the table act only while the stock page's navigation button is selected.
    if (!isGeGuButtonSelected())
        return;
    if (code == "05"_L1) {
        showViewForF5();
    } else if (code == "10"_L1) {
        showViewForF10();
    } else {
        // Matches "3" followed by one digit anywhere in the code; the check below then demands the
        // whole code be that match.
        static const QRegularExpression Cycle(u"3[0-9]{1}"_s, QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = Cycle.match(code);
        // For example "35" is sent to the stock page, while "351" or "135" match only "35" and are
        // dropped.
        if (match.hasMatch() && match.captured(0) == code)
            m_geGuViewController->quickKeyFromSuper(code);
    }
}

// ---- History intraday window

void QVMainWindowController::popHistoryFenshiGraphWindow(const QVariant& object)
{
    // Anything but a QVariantMap is logged and ignored before any window is made or changed.
    if (object.typeId() != QMetaType::QVariantMap) {
        qWarning("history intraday request without its map: ignored");
        return;
    }
    const QVariantMap request = object.toMap();
    // A new controller replaces the old one when there is none or its window is not loaded;
    // resetting the unique_ptr destroys the previous controller.
    if (!m_historyFenshiWC || !m_historyFenshiWC->isWindowLoaded()) {
        m_historyFenshiWC = std::make_unique<HistoryFenshiWindowController>(HistoryFenshiWindowController::Collaborators{
            &m_center, m_with.dataService, &m_selfStocks, m_with.applicationState});
        QWidget* history = m_historyFenshiWC->window();
        history->move(historyFenshiOrigin(history->frameGeometry().size()));
        m_historyFenshiWC->showWindow();
        // The main window is activated again after the new window shows, so focus comes back to
        // it.
        window()->activateWindow();
    }
    HistoryFenshiWindowController& history = *m_historyFenshiWC;
    // Each request sets all four fields, even on a window that already exists; a missing key gives
    // an empty string or list.
    history.setDateStr(request.value(u"dateStr"_s).toString());
    history.setMarket(request.value(u"market"_s).toString());
    history.setStockCode(request.value(u"stockCode"_s).toString());
    history.setTitleDataArray(request.value(u"titleData"_s).toList());
    // The fetch is keyed by the day just stored, so it runs after the setters.
    history.requestData(history.dateStr());
    // Keys the history window does not handle go through keyDown; the QPointer makes the handler
    // do nothing once this controller is gone.
    history.setKeyDownEventBlock([self = QPointer<QVMainWindowController>(this)](QKeyEvent* event) {
        if (self)
            self->keyDown(event);
    });
}

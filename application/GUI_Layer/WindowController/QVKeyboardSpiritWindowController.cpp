/*
 * Runs the keyboard spirit, a floating search list fed by typing. Text reaches requestWithProtocol
 * either from the field's change notice (textDidChange) or from keys pressed on the table
 * (keyDown). requestWithProtocol matches a quick key, then sends an asynchronous search to the
 * data service with this object as receiver. Replies come back through receiveStuffData into
 * parseSearchData, which refills m_resultMArray and the list model; rowTexts puts a matched quick
 * key above the results. Choosing a row posts a quick key or jumps to a stock, then clears and
 * closes; losing activation or pressing Escape also clears and closes.
 */
#include "GUI_Layer/WindowController/QVKeyboardSpiritWindowController.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCTXTDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVTableView.h"
#include "GUI_Layer/WindowController/QVCustomTextFieldForKBSpirit.h"
#include "Platform/ControlTextNotifier.h"
#include "Platform/FloatingWindow.h"
#include "Platform/Gb18030Codec.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/GeGuJump.h"
#include "Public/QVTools.h"
#include "Public/SelfStockStore.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Codes that, typed exactly, put their entry in the list's first row; the key text is what gets
// posted when that row is chosen.
const QVKeyboardSpiritWindowController::QuickKey QVKeyboardSpiritWindowController::QuickKeys[21] = {
    {"1", "上海A股"},     {"3", "深圳A股"},       {"61", "上海A股涨幅排名"}, {"63", "深圳A股涨幅排名"},
    {"03", "上证指数"},   {"04", "深证成指"},     {"05", "分时/K线切换"},    {"06", "自选股"},
    {"10", "个股资料"},   {"60", "涨幅排名"},     {"94", "板块热点"},        {"31", "1分钟K线"},
    {"32", "5分钟K线"},   {"33", "15分钟K线"},    {"34", "30分钟K线"},       {"35", "60分钟K线"},
    {"36", "日K线"},      {"37", "周K线"},        {"38", "月K线"},           {"39", "季K线"},
    {"30", "年K线"},
};

using namespace MacKeyCode;

namespace {

constexpr double WriteTimeoutSeconds = 10.0;
constexpr int WindowWidth = 260;
constexpr int WindowHeight = 330;
constexpr int ToolBarHeight = 36;
constexpr int RowHeight = 22;
// Index of the market in a '|'-separated reply line; the stock code is index 0.
constexpr int MarketField = 2;
const QColor SelectionColor(212, 229, 250);
const QColor WhiteToolBar(255, 255, 255);
const QColor BlackToolBar = QColor::fromRgbF(0.12f, 0.13f, 0.15f, 0.8f);

std::optional<quint16> keyCodeOf(const QKeyEvent* event)
{
    return KeyCodeTable::keyCode(Qt::Key(event->key()));
}

bool isReturn(std::optional<quint16> code)
{
    return code == ReturnKey || code == EnterKey;
}

// Keys the list moves its selection with; every other key is the window's.
bool isListNavigation(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

QString printable(const QString& text)
{
    // Drops control characters, so a key such as Tab or Escape adds nothing to the field's text.
    QString kept;
    for (const QChar c : text) {
        if (c.isPrint())
            kept.append(c);
    }
    return kept;
}

// The answer before its first NUL, split into lines.
QStringList replyLines(const QByteArray& reply)
{
    const qsizetype end = reply.indexOf('\0');
    const QString text = Gb18030Codec::decode(end < 0 ? reply : reply.left(end));
    // An empty answer gives no lines, where split would give one empty line.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

} // namespace

QVKeyboardSpiritWindowController::QVKeyboardSpiritWindowController(QObject* parent)
    : QVKeyboardSpiritWindowController(Collaborators{}, parent)
{
}

QVKeyboardSpiritWindowController::QVKeyboardSpiritWindowController(const Collaborators& collaborators, QObject* parent)
    : QVCustomWindowController(parent)
    , m_dataService(collaborators.dataService ? collaborators.dataService : &MacDataService::sharedInstance())
    , m_selfStocks(collaborators.selfStocks ? collaborators.selfStocks : &SelfStockStore::sharedInstance())
    , m_center(collaborators.center ? collaborators.center : &NotificationCenter::sharedInstance())
{
    // Both gradient ends are alike, so the selected row is one flat colour.
    m_rowView.setGradient(Gradient(SelectionColor, SelectionColor));
}

QVKeyboardSpiritWindowController::~QVKeyboardSpiritWindowController()
{
    // The centre is shared and would otherwise call into a destroyed controller.
    m_center->removeObserver(this);
}

QWidget* QVKeyboardSpiritWindowController::loadWindow()
{
    auto [window, layout] = FloatingWindow::create(QSize(WindowWidth, WindowHeight));

    m_toolBar = new QVBaseView(window);
    m_toolBar->setFixedHeight(ToolBarHeight);
    auto* barLayout = new QVBoxLayout(m_toolBar);
    barLayout->setContentsMargins(6, 6, 6, 6);
    // The field posts through the same centre this controller listens on, so its command keys
    // reach tableBeFirstResponder.
    m_keyboardTextField = new QVCustomTextFieldForKBSpirit(m_toolBar, m_center);
    barLayout->addWidget(m_keyboardTextField);
    layout->addWidget(m_toolBar);

    m_keyboardTable = new QVTableView(window);
    // The model and delegate are members of the controller, not owned by the table.
    m_keyboardTable->setModel(&m_rows);
    m_keyboardTable->setItemDelegate(&m_rowView);
    m_keyboardTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_keyboardTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_keyboardTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_keyboardTable->setMouseTracking(true);
    m_keyboardTable->setShowGrid(false);
    m_keyboardTable->horizontalHeader()->hide();
    m_keyboardTable->horizontalHeader()->setStretchLastSection(true);
    m_keyboardTable->verticalHeader()->hide();
    m_keyboardTable->verticalHeader()->setDefaultSectionSize(RowHeight);
    layout->addWidget(m_keyboardTable);
    return window;
}

void QVKeyboardSpiritWindowController::windowDidLoad()
{
    QVCustomWindowController::windowDidLoad();
    initAllObject();
    addNotificationForSelf();
}

void QVKeyboardSpiritWindowController::initAllObject()
{
    window()->setWindowTitle(u"键盘精灵"_s);
    connect(m_keyboardTable, &QAbstractItemView::doubleClicked, this,
            [this] { keyboardSpiritRowDoubleClicked(); });
    m_resultMArray.clear();
    // The window filter catches deactivation and the table filter catches key presses; see
    // eventFilter.
    window()->installEventFilter(this);
    m_keyboardTable->installEventFilter(this);
    // Makes the field post ControlTextNotifier::DidChange on edits, which addNotificationForSelf
    // observes.
    ControlTextNotifier::install(m_keyboardTextField, m_center);
}

void QVKeyboardSpiritWindowController::addNotificationForSelf()
{
    m_center->addObserver(this, AppNotification::ShouldCloseWindowWhenESCKeyDownNotification,
                          [this](const Notification&) { windowShouldCloseByESC(); });
    m_center->addObserver(this, ControlTextNotifier::DidChange,
                          [this](const Notification& n) { textDidChange(n); });
    m_center->addObserver(this, AppNotification::TextFieldCommandNotification,
                          [this](const Notification& n) { tableBeFirstResponder(n); });
    m_center->addObserver(this, AppNotification::QVThemeTypeWhiteNotification,
                          [this](const Notification&) { setToolBarStateWhite(); });
    m_center->addObserver(this, AppNotification::QVThemeTypeBlackNotification,
                          [this](const Notification&) { setToolBarStateBlack(); });
}

QVTableView* QVKeyboardSpiritWindowController::keyboardTable() const
{
    return m_keyboardTable;
}

QVCustomTextFieldForKBSpirit* QVKeyboardSpiritWindowController::keyboardTextField() const
{
    return m_keyboardTextField;
}

QStringList QVKeyboardSpiritWindowController::rowTexts() const
{
    QStringList rows;
    // A matched quick key always comes first, so result rows then sit one below their index in
    // m_resultMArray.
    if (m_quickKeyInfo)
        rows.append(*m_quickKeyInfo);
    return rows + m_resultMArray;
}

void QVKeyboardSpiritWindowController::keyDownThenRequest(const QKeyEvent* event)
{
    window();
    // The key's text is appended to whatever the field holds; the request uppercases it again.
    const QString text = m_keyboardTextField->text() + printable(event->text());
    m_keyboardTextField->setFocus();
    m_keyboardTextField->setText(text.toUpper());
    requestWithProtocol(text);
}

void QVKeyboardSpiritWindowController::keyDown(const QKeyEvent* event)
{
    const std::optional<quint16> code = keyCodeOf(event);
    // Keys arrive here from the table: Return chooses the selected row, DeleteKey drops the last
    // character, and any other key types into the field.
    if (isReturn(code)) {
        keyboardSpiritRowDoubleClicked();
    } else if (code == DeleteKey) {
        QString text = m_keyboardTextField->text();
        text.chop(1);
        m_keyboardTextField->setFocus();
        m_keyboardTextField->setText(text);
    } else {
        keyDownThenRequest(event);
    }
}

void QVKeyboardSpiritWindowController::textDidChange(const Notification& notification)
{
    if (!m_keyboardTextField || ControlTextNotifier::sender(notification) != m_keyboardTextField)
        return;
    const QString text = m_keyboardTextField->text();
    // Erasing everything closes the spirit.
    if (text.isEmpty()) {
        close();
        return;
    }
    // setText moves the caret to the end, so its position is restored after uppercasing.
    const int caret = m_keyboardTextField->cursorPosition();
    m_keyboardTextField->setText(text.toUpper());
    m_keyboardTextField->setCursorPosition(caret);
    requestWithProtocol(text);
}

void QVKeyboardSpiritWindowController::requestWithProtocol(const QString& text)
{
    const QString pattern = text.toUpper();
    // Quick keys are matched before the check, so a quick key can be offered even when no search
    // is sent.
    matchQuickKey(pattern);
    // The pattern is a value of the request: one that could add parameters is not sent,
    // and the list no longer answers the text.
    if (!QVTools::isSafeRequestValue(pattern)) {
        clearResults();
        return;
    }
    // Example: typing "600a" sends pattern=600A with the keyboard search's instance id.
    const QString request = u"id=8&instance=%1&pattern=%2"_s.arg(QuoteInstanceIds::KeyboardSearch).arg(pattern);
    // Asynchronous: the answer comes to receiveStuffData or, on failure, to
    // failToReceiveStuffData.
    m_dataService->writeTextData(request, WriteTimeoutSeconds, this, QuoteInstanceIds::KeyboardSearch);
}

void QVKeyboardSpiritWindowController::matchQuickKey(const QString& text)
{
    // Cleared first, so text that no longer matches drops the quick key row.
    m_quickKeyInfo.reset();
    for (const QuickKey& quick : QuickKeys) {
        if (text == QLatin1StringView(quick.key)) {
            // Stored in the same key|title shape as reply lines.
            m_quickKeyInfo = u"%1|%2"_s.arg(QLatin1StringView(quick.key), QString::fromUtf8(quick.title));
            return;
        }
    }
}

void QVKeyboardSpiritWindowController::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    // Other data models are ignored.
    if (const auto* text = dynamic_cast<const PCTXTDataModel*>(model.get()))
        parseSearchData(text->txtData());
}

void QVKeyboardSpiritWindowController::failToReceiveStuffData(long instanceId)
{
    // Failures of other requests leave the list alone; a failed search empties the results but
    // keeps any quick key row.
    if (instanceId == QuoteInstanceIds::KeyboardSearch)
        clearResults();
}

void QVKeyboardSpiritWindowController::parseSearchData(const QByteArray& reply)
{
    m_resultMArray.clear();
    for (const QString& line : replyLines(reply)) {
        const QStringList fields = line.split(u'|');
        // Only lines with at least three fields and a market that QVTools accepts are listed: a
        // line "X|Y|M" is kept only if M passes.
        if (fields.size() > MarketField && QVTools::isValidateForKeyBoardSpirit(fields.at(MarketField)))
            m_resultMArray.append(line);
    }
    reloadData();
    // Row 0 is the quick key when one matched, and otherwise the first result.
    selectRow(0);
}

void QVKeyboardSpiritWindowController::keyboardSpiritRowDoubleClicked()
{
    // With no search results the window just closes, even when a quick key row is shown.
    if (m_resultMArray.isEmpty()) {
        close();
        return;
    }
    m_center->post(AppNotification::FocusDidChangedBetweenViews, u"QVKeyboardSpiritWindowController"_s);
    // No selection counts as row 0.
    const int row = qMax(selectedRow(), 0);
    if (m_quickKeyInfo && row == 0) {
        // Posts only the key part, e.g. "06" from "06|自选股".
        m_center->post(AppNotification::AQuickKeySelectedInKBSpirite, m_quickKeyInfo->section(u'|', 0, 0));
        emptyAndClose();
        return;
    }
    // Table rows map to results one lower when a quick key shows, and the index is clamped to the
    // last result: with a quick key and two results, row 3 maps to min(2, 1) = 1.
    const int result = qMin(m_quickKeyInfo ? row - 1 : row, int(m_resultMArray.size()) - 1);
    const QStringList fields = m_resultMArray.at(result).split(u'|');
    // A result with too few fields leaves the window open.
    if (fields.size() <= MarketField)
        return;
    jumpToGeGuControllerWithStockCode(fields.at(0), fields.at(MarketField));
    emptyAndClose();
}

void QVKeyboardSpiritWindowController::jumpToGeGuControllerWithStockCode(const QString& code, const QString& market)
{
    GeGuJump::jumpToGeGuControllerWithStockCode(code, market, *m_selfStocks, *m_center);
}

void QVKeyboardSpiritWindowController::tableBeFirstResponder(const Notification& notification)
{
    // The event pointer is valid only while the post runs, so it is read here at once.
    const auto* event = notification.object.value<QKeyEvent*>();
    if (!event || !m_keyboardTable)
        return;
    const std::optional<quint16> code = keyCodeOf(event);
    if (isReturn(code)) {
        // Return from the field always chooses row 0, whatever was selected.
        selectRow(0);
        keyboardSpiritRowDoubleClicked();
    } else if (code == DownArrowKey) {
        m_keyboardTable->setFocus();
        // Down from the field moves focus to the table and selects the second row; with one row or
        // none, the selection stays as it was.
        selectRow(1);
    }
}

void QVKeyboardSpiritWindowController::windowDidResign()
{
    emptyAndClose();
}

void QVKeyboardSpiritWindowController::windowShouldCloseByESC()
{
    emptyAndClose();
}

void QVKeyboardSpiritWindowController::emptyAndClose()
{
    if (m_keyboardTextField)
        m_keyboardTextField->clear();
    close();
}

void QVKeyboardSpiritWindowController::clearResults()
{
    m_resultMArray.clear();
    reloadData();
}

void QVKeyboardSpiritWindowController::reloadData()
{
    m_rows.setStringList(rowTexts());
}

void QVKeyboardSpiritWindowController::selectRow(int row)
{
    // Rows past the end are ignored.
    if (m_keyboardTable && row < m_rows.rowCount())
        m_keyboardTable->selectRow(row);
}

int QVKeyboardSpiritWindowController::selectedRow() const
{
    if (!m_keyboardTable || !m_keyboardTable->selectionModel())
        return -1;
    const QModelIndexList rows = m_keyboardTable->selectionModel()->selectedRows();
    // Single selection, so the first selected row is the only one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void QVKeyboardSpiritWindowController::setToolBarStateWhite()
{
    if (m_toolBar)
        m_toolBar->setBackgroundColor(WhiteToolBar);
}

void QVKeyboardSpiritWindowController::setToolBarStateBlack()
{
    if (m_toolBar)
        m_toolBar->setBackgroundColor(BlackToolBar);
}

QColor QVKeyboardSpiritWindowController::toolBarColor() const
{
    return m_toolBar ? m_toolBar->backgroundColor() : QColor();
}

bool QVKeyboardSpiritWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Deactivation closes the spirit, and the event still passes on to the base filter.
    if (watched == window() && event->type() == QEvent::WindowDeactivate) {
        windowDidResign();
    } else if (watched == m_keyboardTable && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Navigation keys go on to the table to move the selection; every other press is consumed
        // and handled by keyDown.
        if (!isListNavigation(key->key())) {
            keyDown(key);
            return true;
        }
    }
    return QVCustomWindowController::eventFilter(watched, event);
}

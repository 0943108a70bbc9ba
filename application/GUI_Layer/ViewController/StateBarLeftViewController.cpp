/*
 * Keeps a status-bar strip of three index tickers, each showing a name, latest price, change,
 * change percent and amount. Every 20 seconds during trading hours it writes one snapshot request
 * per ticker to the data service. Each reply fills that ticker's record and redraws it, and once
 * all three have replied the push subscriptions are dropped and made again. A pushed record is
 * matched to a ticker by stock key and merged into that ticker's record, where change and percent
 * are recomputed before the redraw. The data service, pool, login and timers come from the
 * collaborators or from their shared instances.
 */
#include "GUI_Layer/ViewController/StateBarLeftViewController.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"
#include "Public/QVTools.h"
#include "Public/QuoteLoginService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimeZone>

#include <cmath>

using namespace std::chrono_literals;
namespace Ids = QuoteDataTypeIds;

namespace {

const QColor NeutralColor(30, 50, 65);
constexpr double WriteTimeout = 10.0;
// These are the fields subscribed for pushes; the stock key is among them so that calculate can
// match a pushed record to a ticker.
const QList<int> PushedTypes{int(Ids::StockKey), int(Ids::LatestPrice), int(Ids::Change),
                             int(Ids::ChangePercent), int(Ids::Amount), int(Ids::PreviousClose)};

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color);
    label->setPalette(colors);
}

// Units of one hundred million, two decimals rounded half away from zero.
QString amountText(std::optional<double> amount)
{
    // A missing amount shows as "--".
    if (!amount)
        return QStringLiteral("--");
    // amount / 1e6 keeps the halfway cases exact before rounding.
    const double hundredths = std::round(*amount / 1e6);
    // Example: 123456789 / 1e6 = 123.456789, which rounds to 123 and shows as 1.23亿.
    return QString::asprintf("%.2f亿", hundredths / 100);
}

} // namespace

const std::array<StateBarLeftViewController::Index, StateBarLeftViewController::TickerCount>&
StateBarLeftViewController::indices()
{
    // A function-local static built once and indexed by Ticker value.
    static const std::array<Index, TickerCount> table{{
        {QStringLiteral("1A0001"), QStringLiteral("USHI"), QStringLiteral("USHI1A0001"),
         QuoteInstanceIds::StatusBarShanghaiIndex},
        {QStringLiteral("399001"), QStringLiteral("USZI"), QStringLiteral("USZI399001"),
         QuoteInstanceIds::StatusBarShenzhenIndex},
        {QStringLiteral("399006"), QStringLiteral("USZI"), QStringLiteral("USZI399006"),
         QuoteInstanceIds::StatusBarGrowthIndex},
    }};
    return table;
}

QString StateBarLeftViewController::requestText(Ticker ticker)
{
    const Index& index = indices()[std::size_t(ticker)];
    // The ticker's instance goes into the request, so the reply's instance id tells
    // receiveStuffData which ticker it belongs to.
    return QStringLiteral("id=1&instance=%1&zipversion=3&codelist=%2&market=%3&datatype=5,55,10,264648,199112,19,6")
        .arg(index.instance)
        .arg(index.code, index.market);
}

StateBarLeftViewController::StateBarLeftViewController(const Collaborators& collaborators, QObject* parent)
    : QVBaseViewController(parent, collaborators.center)
    , m_dataService(collaborators.dataService ? *collaborators.dataService : MacDataService::sharedInstance())
    , m_pool(collaborators.pool ? *collaborators.pool : SubscribeDataPool::sharedInstance())
    , m_login(collaborators.login ? *collaborators.login : QuoteLoginService::sharedInstance())
    , m_timers(collaborators.timers ? *collaborators.timers : TimerFactory::sharedInstance())
{
}

StateBarLeftViewController::~StateBarLeftViewController() = default;

QWidget* StateBarLeftViewController::loadView()
{
    auto* bar = new QVBaseView;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(16);
    for (int ticker = 0; ticker < TickerCount; ++ticker)
        row->addWidget(makeTicker(Ticker(ticker), bar));
    row->addStretch();
    return bar;
}

QWidget* StateBarLeftViewController::makeTicker(Ticker ticker, QWidget* parent)
{
    auto* area = new QWidget(parent);
    // At most as wide as its texts: spare width of the bar goes to its end, not into gaps
    // between them; a narrow window may still squeeze it.
    area->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* texts = new QWidget(area);
    auto* row = new QHBoxLayout(texts);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    Labels& labels = m_labels[std::size_t(ticker)];
    // Five labels in this order, left to right, are stored in the ticker's Labels so that
    // reloadData can reach them.
    for (QPointer<QLabel>* label : {&labels.name, &labels.newPrice, &labels.rangeAmount, &labels.rise, &labels.volume}) {
        *label = new QLabel(texts);
        row->addWidget(*label);
    }
    // Only the name starts as "--"; the other labels stay empty until data arrives.
    labels.name->setText(QStringLiteral("--"));
    QVButton* over = new QVButton(area);
    over->setCursor(Qt::PointingHandCursor);
    m_overButtons[std::size_t(ticker)] = over;
    // The click area lies over the texts.
    auto* stack = new QStackedLayout(area);
    // StackAll shows both layers at once; raising the button puts it above the texts so it
    // receives the clicks.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(over);
    stack->addWidget(texts);
    over->raise();
    return area;
}

void StateBarLeftViewController::viewDidLoad()
{
    // A freshly loaded view starts its reply count at zero.
    m_backCount = 0;
    resetThemeToWhite();
}

const StateBarLeftViewController::Labels& StateBarLeftViewController::labels(Ticker ticker)
{
    // view() loads the view so the labels exist before they are read.
    view();
    return m_labels[std::size_t(ticker)];
}

QVButton* StateBarLeftViewController::overButton(Ticker ticker)
{
    view();
    return m_overButtons[std::size_t(ticker)];
}

void StateBarLeftViewController::requestForIndexState()
{
    // Each round of requests counts its replies from zero.
    m_backCount = 0;
    for (int ticker = 0; ticker < TickerCount; ++ticker)
        m_dataService.writeTextData(requestText(Ticker(ticker)), WriteTimeout, this,
                                    indices()[std::size_t(ticker)].instance);
}

void StateBarLeftViewController::order()
{
    subscribe(true);
}

void StateBarLeftViewController::deleteOrder()
{
    subscribe(false);
}

void StateBarLeftViewController::subscribe(bool add)
{
    const QString shanghai = indices()[ShangZheng].market;
    const QStringList shanghaiCodes{indices()[ShangZheng].code};
    const QString shenzhen = indices()[ShenZheng].market;
    // The second and third entries share one market in the table, so one call covers both codes.
    const QStringList shenzhenCodes{indices()[ShenZheng].code, indices()[ChuangYeBan].code};
    if (add) {
        m_pool.subscribeCode(shanghaiCodes, shanghai, PushedTypes, this);
        m_pool.subscribeCode(shenzhenCodes, shenzhen, PushedTypes, this);
    } else {
        m_pool.disSubscribeCode(shanghaiCodes, shanghai, this);
        m_pool.disSubscribeCode(shenzhenCodes, shenzhen, this);
    }
}

void StateBarLeftViewController::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    const auto* table = dynamic_cast<const PCDBFileDataModel*>(model.get());
    // Replies that are not table models are ignored.
    if (!table)
        return;
    for (int ticker = 0; ticker < TickerCount; ++ticker) {
        // The reply's instance id picks the ticker; an id that matches no ticker changes nothing.
        if (indices()[std::size_t(ticker)].instance != table->instanceId())
            continue;
        // An empty reply neither replaces the record nor counts as a reply.
        if (table->arrBody().isEmpty())
            return;
        // Only the first row is kept, and it replaces whatever pushes had merged before.
        m_values[std::size_t(ticker)] = table->arrBody().first();
        reloadData(Ticker(ticker));
        // After the third counted reply, the subscriptions are dropped and made again, and the
        // count restarts.
        if (++m_backCount == TickerCount) {
            deleteOrder();
            order();
            m_backCount = 0;
        }
        return;
    }
}

void StateBarLeftViewController::receiveRealTimeData(const QList<QuoteRecord>& rows)
{
    updateWithRealTimeData(rows);
}

void StateBarLeftViewController::updateWithRealTimeData(const QList<QuoteRecord>& records)
{
    for (const QuoteRecord& record : records) {
        for (int ticker = 0; ticker < TickerCount; ++ticker) {
            // Each record updates the first ticker whose stock key it carries, then the search
            // stops.
            if (!calculate(record, indices()[std::size_t(ticker)].stockKey))
                continue;
            std::optional<QuoteRecord>& values = m_values[std::size_t(ticker)];
            // A push that arrives before any snapshot starts from an empty record.
            if (!values)
                values.emplace();
            resetData(record, *values);
            reloadData(Ticker(ticker));
            break;
        }
    }
}

bool StateBarLeftViewController::calculate(const QuoteRecord& record, const QString& stockKey)
{
    const QuoteValue* key = record.get(Ids::StockKey);
    // An empty stock key never matches, and neither does a key that is not text.
    return key && key->kind() == QuoteValue::Kind::Text && !stockKey.isEmpty() && key->toText() == stockKey;
}

void StateBarLeftViewController::resetData(const QuoteRecord& pushed, QuoteRecord& values)
{
    // Only the latest price, previous close and amount are copied, and only when the push has them
    // as numbers; change and percent are recomputed rather than copied.
    for (const quint32 id : {Ids::LatestPrice, Ids::PreviousClose, Ids::Amount})
        if (const std::optional<double> value = QVListCellRules::number(pushed, id))
            values.set(id, *value);
    const std::optional<double> latest = QVListCellRules::number(values, Ids::LatestPrice);
    const std::optional<double> previousClose = QVListCellRules::number(values, Ids::PreviousClose);
    // A zero or missing latest price or previous close removes both fields, so the percent label
    // shows "--".
    if (!latest || *latest == 0 || !previousClose || *previousClose == 0) {
        // Not the change of an older price beside the new one.
        values.erase(Ids::Change);
        values.erase(Ids::ChangePercent);
        return;
    }
    // Example: a latest price of 3010 against a previous close of 3000 gives a change of 10 and a
    // percent of about 0.33.
    const double change = *latest - *previousClose;
    values.set(Ids::Change, change);
    values.set(Ids::ChangePercent, change / *previousClose * 100);
}

void StateBarLeftViewController::reloadData(Ticker ticker)
{
    const std::optional<QuoteRecord>& values = m_values[std::size_t(ticker)];
    // Nothing is redrawn until the ticker has a non-empty record, so the labels keep their last
    // text.
    if (!values || values->isEmpty())
        return;
    const Labels& shown = labels(ticker);
    // Without a name in the record, the label keeps its text, which is "--" at first.
    if (const QuoteValue* name = values->get(Ids::StockName))
        shown.name->setText(name->toText());
    const std::optional<double> change = QVListCellRules::number(*values, Ids::Change);
    const std::optional<double> percent = QVListCellRules::number(*values, Ids::ChangePercent);
    shown.newPrice->setText(QVListCellRules::format(QVListCellRules::number(*values, Ids::LatestPrice), "%.2f"));
    shown.rangeAmount->setText(QVListCellRules::signedPercent(change));
    shown.rise->setText(percent ? QVListCellRules::signedPercent(percent) + QLatin1Char('%') : QStringLiteral("--"));
    shown.volume->setText(amountText(QVListCellRules::number(*values, Ids::Amount)));
    // The amount always uses the neutral color; the three price labels take the color of the
    // change's sign.
    setTextColor(shown.volume, NeutralColor);
    const QColor direction = QVListCellRules::signColor(change);
    for (QLabel* label : {shown.newPrice.data(), shown.rangeAmount.data(), shown.rise.data()})
        setTextColor(label, direction);
}

void StateBarLeftViewController::setTime()
{
    // The timer is made once and reused.
    if (!m_timer)
        m_timer = m_timers.create([this] { timerRequest(); });
    // Each call restarts the repeating 20-second timer.
    m_timer->start(20s, Timer::Mode::Repeating);
    // One round of requests runs at once instead of after the first 20 seconds.
    timerRequest();
}

void StateBarLeftViewController::timerRequest()
{
    if (isOpenTime(getCurrentHHmmDate()))
        requestForIndexState();
}

bool StateBarLeftViewController::isOpenTime(int hhmm)
{
    // The HHmm ranges are inclusive: 09:00–11:40 and 12:50–15:10. Example: 11:40 gives 1140, which
    // is open; 12:00 gives 1200, which is closed.
    return (hhmm >= 900 && hhmm <= 1140) || (hhmm >= 1250 && hhmm <= 1510);
}

int StateBarLeftViewController::getCurrentHHmmDate() const
{
    // The server's time is read in the Asia/Shanghai zone, so the trading hours do not depend on
    // the machine's own zone.
    const QTime time = m_login.getServerDate().toTimeZone(QTimeZone("Asia/Shanghai")).time();
    // Example: 14:05 becomes 1405.
    return time.hour() * 100 + time.minute();
}

void StateBarLeftViewController::resetThemeToWhite()
{
    for (int ticker = 0; ticker < TickerCount; ++ticker)
        setTextColor(labels(Ticker(ticker)).name, NeutralColor);
}

void StateBarLeftViewController::resetThemeToBlack()
{
    // Both themes give the names the same neutral color.
    resetThemeToWhite();
}

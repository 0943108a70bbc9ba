#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/NavigationBarViewController.h"
#include "GUI_Layer/WindowController/QVCustomTextFieldForKBSpirit.h"
#include "GUI_Layer/WindowController/QVKeyboardSpiritWindowController.h"
#include "GUI_Layer/WindowController/QVLoginWindowController.h"
#include "GUI_Layer/WindowController/QVMainWindowController.h"
#include "Platform/AlertPresenter.h"
#include "Platform/AppPaths.h"
#include "Platform/LibraryLogFolder.h"
#include "Platform/QtTranslations.h"
#include "Platform/WebEngineStartup.h"
#include "Supporting Files/AppDelegate.h"
#include "Trade/GUI_Layer/WindowController/WTLogin/JiaoYiWTLoginWindow.h"
#include "Trade/JYTradeDateManage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

// The program as main() starts it, walked through every page by a user who logs in with any
// account: the market lists, the self stocks, six stocks through the keyboard spirit with each of
// their charts and web pages, the trade page logged in to the demo broker, the web pages of the
// navigation bar. After the walk and after a second one it prints the program's resident memory
// and the whole process tree's (the web engine's helpers too), read from /proc. Run it under
// scripts/memory-walk, which starts the fakes; QOVAN_WALK_SHOTS names a folder for a picture of
// every page of the second walk; QOVAN_WALK_TRACE=1 prints the program's RSS after every step.
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

constexpr auto PageSettle = 1200ms;
constexpr auto WebSettle = 3000ms;
constexpr auto LongWait = 20s;

// Runs the event loop for the period, answering nothing.
void settle(std::chrono::milliseconds period)
{
    QDeadlineTimer deadline(period);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::max<qint64>(1, deadline.remainingTime())));
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = LongWait)
{
    QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "memory walk: %s\n", what);
    std::fflush(stderr);
    std::_Exit(1);
}

// Kilobytes of the fields of a /proc file of the process ("Rss:" and "Pss:" of smaps_rollup,
// "VmRSS:" of status).
qint64 kilobytesOf(const QString& file, const QByteArray& field)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : in.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

QString parentOf(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    // The command name may hold spaces: the fields after it follow its closing parenthesis.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? QString::fromLatin1(fields[1]) : QString();
}

// The program and every process below it.
QStringList processTree()
{
    const QString self = QString::number(QCoreApplication::applicationPid());
    QStringList tree{self};
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QString up = pid;
        for (int depth = 0; depth < 16 && !up.isEmpty() && up != QLatin1String("1") && up != self; ++depth)
            up = parentOf(up);
        if (up == self && pid != self)
            tree.append(pid);
    }
    return tree;
}

double programRssMiB()
{
    return kilobytesOf(QStringLiteral("/proc/%1/status").arg(QCoreApplication::applicationPid()), "VmRSS:") / 1024.0;
}

void printMemory(const char* when)
{
    qint64 treeRss = 0;
    qint64 treePss = 0;
    const QStringList tree = processTree();
    for (const QString& pid : tree) {
        const QString rollup = QStringLiteral("/proc/%1/smaps_rollup").arg(pid);
        treeRss += kilobytesOf(rollup, "Rss:");
        treePss += kilobytesOf(rollup, "Pss:");
    }
    const double rss = programRssMiB();
    std::printf("%-18s program RSS %6.1f MiB (%.1f MB); tree of %lld processes: RSS %6.1f MiB, PSS %6.1f MiB\n", when,
                rss, rss * 1.048576, qlonglong(tree.size()), treeRss / 1024.0, treePss / 1024.0);
    std::fflush(stdout);
}

// The shown button with the text in the window, or null.
QAbstractButton* shownButton(QWidget* root, const QString& text)
{
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && button->text() == text)
            return button;
    }
    return nullptr;
}

class Walk
{
public:
    explicit Walk(QVMainWindowController& main)
        : m_main(main)
        , m_window(main.window())
    {
        const QByteArray shots = qgetenv("QOVAN_WALK_SHOTS");
        if (!shots.isEmpty())
            m_shots = QDir(QFile::decodeName(shots));
        m_trace = qEnvironmentVariableIntValue("QOVAN_WALK_TRACE") != 0;
    }

    void run(bool pictures)
    {
        m_pictures = pictures && m_shots.has_value();
        m_shot = 0;
        walkMarket();
        page(0, u"自选"_s);
        call([this] { m_main.jumpToZuiJinLiuLan(); }, u"最近浏览"_s);
        page(1, u"个股"_s);
        for (const char* code : {"00700", "IF2412", "1A0001", "991001", "510050", "600000"})
            walkStock(QString::fromLatin1(code));
        walkTrade();
        page(4, u"Lorvex"_s, WebSettle);
        page(5, u"资讯"_s, WebSettle);
        for (const QString& news : {u"财经"_s, u"新闻"_s, u"24小时滚动"_s, u"市场"_s, u"首页"_s})
            click(news, WebSettle);
        page(6, u"圈子"_s, WebSettle);
        page(7, u"应用"_s, WebSettle);
    }

private:
    void walkMarket()
    {
        call([this] { m_main.jumpToHuShenAGu(); }, u"沪深A股"_s);
        call([this] { m_main.jumpToShangHaiAGu(); }, u"沪市A股"_s);
        call([this] { m_main.jumpToShenZhenAGu(); }, u"深市A股"_s);
        call([this] { m_main.jumpToZhongXiaoBan(); }, u"中小板"_s);
        call([this] { m_main.jumpToChuangYeBan(); }, u"创业板"_s);
        call([this] { m_main.jumpToFengXianJingShiGu(); }, u"风险警示股"_s);
        call([this] { m_main.jumpToHuShenClosedEndFund(); }, u"沪深封闭基金"_s);
        call([this] { m_main.jumpToShangHaiClosedEndFund(); }, u"上海封闭基金"_s);
        call([this] { m_main.jumpToShenZhenClosedEndFund(); }, u"深圳封闭基金"_s);
        call([this] { m_main.jumpToETF(); }, u"ETF"_s);
        call([this] { m_main.jumpToLOF(); }, u"LOF"_s);
        call([this] { m_main.jumpToT0Fund(); }, u"T+0"_s);
        call([this] { m_main.jumpToStructuredFund(); }, u"分级基金"_s);
        call([this] { m_main.jumpToBanKuaiReDian(); }, u"板块热点"_s);
        for (const QString& block : {u"概念板块"_s, u"行业板块"_s, u"大盘风向"_s, u"全部板块"_s})
            click(block);
        call([this] { m_main.jumpToHuShenZhiShu(); }, u"沪深指数"_s);
        call([this] { m_main.jumpToZhongYaoZhiShu(); }, u"重要指数"_s);
        call([this] { m_main.jumpToGuZhiQiHuo(); }, u"股指期货"_s);
        call([this] { m_main.jumpToHongKongQuotaTable(); }, u"港股"_s);
        for (const QString& list : {u"港股主板"_s, u"港股创业板"_s})
            click(list);
        call([this] { m_main.jumpToMeiGuQuatoTable(); }, u"美股"_s);
        for (const QString& list : {u"中概股"_s, u"知名美股"_s})
            click(list);
    }

    // The stock through the keyboard spirit, then each chart of its menu and its web pages.
    void walkStock(const QString& code)
    {
        QTest::keyClick(m_window, code.at(0).toLatin1());
        QVKeyboardSpiritWindowController* spirit = m_main.qvKBSpriritWC();
        if (!spirit || !waitFor([&] { return spirit->window()->isVisible(); }, 5s))
            fail("the keyboard spirit did not open");
        QTest::keyClicks(spirit->keyboardTextField(), code.mid(1));
        settle(1500ms);
        QTest::keyClick(spirit->keyboardTextField(), Qt::Key_Return);
        done(code, PageSettle);
        for (const QString& item : {u"日K"_s, u"60分钟"_s, u"30分钟"_s, u"周K"_s, u"分时"_s})
            click(item);
        click(u"个股资料"_s, WebSettle, false);
        click(u"诊股"_s, WebSettle, false);
        // Back to the charts, as a user leaves a stock.
        click(u"分时"_s, PageSettle, false);
    }

    void walkTrade()
    {
        page(3, u"交易"_s);
        if (QAbstractButton* logIn = shownButton(m_window, u"立即登录"_s))
            logInToTheDemoBroker(*logIn);
        for (const QString& query : {u"成交查询"_s, u"资金明细"_s, u"委托查询"_s})
            click(query);
        click(u"新股申购"_s);
        for (const QString& query : {u"配号查询"_s, u"中签查询"_s})
            click(query);
        click(u"股票"_s);
        click(u"模拟交易"_s, WebSettle);
        click(u"实盘交易"_s);
    }

    // The broker login window driven as its tests drive it: typed keys into its password field
    // do not always reach it under Xvfb.
    void logInToTheDemoBroker(QAbstractButton& logIn)
    {
        JiaoYiWTLoginWindow& login = JiaoYiWTLoginWindow::shareInstance();
        const QString broker = u"演示证券"_s;
        if (!waitFor([&] {
                if (!login.window()->isVisible())
                    logIn.click();
                settle(300ms);
                return login.window()->isVisible() && login.comboBrokerList()->findText(broker) >= 0;
            }))
            fail("the broker login window did not offer the demo broker");
        login.comboBrokerList()->setCurrentIndex(login.comboBrokerList()->findText(broker));
        login.comboUserId()->setEditText(u"12345678"_s);
        login.passwordTextField()->setText(u"135790"_s);
        login.loginBtn()->click();
        if (!waitFor([&] { return !login.window()->isVisible() && shownButton(m_window, u"委托查询"_s); }))
            fail("the demo account did not log in");
        done(u"交易登录"_s, PageSettle);
    }

    void page(int tag, const QString& name, std::chrono::milliseconds wait = PageSettle)
    {
        m_main.navigationBarItemSelected(m_main.navigationBarVC()->buttonWithTag(tag));
        done(name, wait);
    }

    void call(const std::function<void()>& step, const QString& name)
    {
        step();
        done(name, PageSettle);
    }

    // Clicks the shown button of the text; a button the page does not have is said, unless
    // the page may lack it.
    void click(const QString& text, std::chrono::milliseconds wait = PageSettle, bool required = true)
    {
        QAbstractButton* button = shownButton(m_window, text);
        if (!button) {
            if (required)
                std::fprintf(stderr, "memory walk: no button \"%s\" on the page\n", qPrintable(text));
            return;
        }
        button->click();
        done(text, wait);
    }

    // Lets the page load and answers any alert it raised, then takes its picture.
    void done(const QString& name, std::chrono::milliseconds wait)
    {
        settle(wait);
        while (AlertPresenter::sharedInstance().isPresenting()) {
            std::fprintf(stderr, "memory walk: an alert after \"%s\" is answered\n", qPrintable(name));
            AlertPresenter::sharedInstance().clickButton(0);
            settle(300ms);
        }
        if (m_trace) {
            const double rss = programRssMiB();
            std::printf("  %-12s RSS %6.1f MiB (%+.1f)\n", qPrintable(name), rss, rss - m_lastRss);
            m_lastRss = rss;
        }
        if (m_pictures)
            m_window->grab().save(m_shots->filePath(QStringLiteral("%1-%2.png").arg(++m_shot, 3, 10, QChar(u'0')).arg(name)));
    }

    QVMainWindowController& m_main;
    QWidget* m_window;
    std::optional<QDir> m_shots;
    bool m_pictures = false;
    bool m_trace = false;
    double m_lastRss = 0;
    int m_shot = 0;
};

QVMainWindowController& logIn(AppDelegate& delegate)
{
    QVLoginWindowController* login = nullptr;
    if (!waitFor([&] {
            login = delegate.windowController();
            return login && login->window()->isVisible();
        }))
        fail("no login window");
    login->accountField()->setText(u"walker"_s);
    login->passwordField()->setText(u"walker"_s);
    login->loginBtnClicked();
    QVMainWindowController* main = nullptr;
    if (!waitFor([&] {
            main = dynamic_cast<QVMainWindowController*>(login->mainWindowController());
            return main && main->window()->isVisible();
        }, 60s))
        fail("the account login did not reach the main window");
    settle(3s);
    return *main;
}

void walk(AppDelegate& delegate)
{
    QVMainWindowController& main = logIn(delegate);
    Walk walk(main);
    printMemory("logged in:");
    walk.run(false);
    settle(5s);
    printMemory("after one walk:");
    walk.run(true);
    settle(5s);
    printMemory("after two walks:");
    // Measured: the program's own shut-down (logouts, the final self-stock push) is not walked.
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char* argv[])
{
    JYTradeDateManage::setProcessTimeZone();
    WebEngineStartup::deferSharedContext();
    AppPaths::moveDesktopFoldersUnderHome();
    LibraryLogFolder::install(AppPaths::logsPath());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QovanStock"));
    QtTranslations::install(app);
    AppDelegate delegate;
    QApplication::setQuitOnLastWindowClosed(false);
    delegate.applicationDidFinishLaunching();
    QTimer::singleShot(0, &app, [&] { walk(delegate); });
    return QApplication::exec();
}

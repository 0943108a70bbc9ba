/*
 * Exercises JYMaiMaiView, the buy and sell order form, through a Form fixture that builds a skin,
 * a trade configuration with the test's [system] lines, a customisation file, a fake chart data
 * service and accounts, then shows a RecordingMaiMaiView over them. RecordingMaiMaiView logs each
 * stock query and the market selected for it, then passes the call on. Tests drive the view as the
 * user does, through typing, button clicks, the notification center and pull-down lists. They then
 * check the fields, the lock values written back to the configuration, the queries made and the
 * chart's data requests. Tests cover loading, the side switch, steppers, the total, account
 * changes, the chart, a code's markets, the price and amount locks, and the can-buy tip.
 */
#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiView.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/IndexTitleView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "Platform/BundleImage.h"
#include "Platform/ControlTextNotifier.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Popover.h"
#include "Platform/PropertyList.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/CodeSelectView.h"
#include "Trade/GUI_Layer/Controls/DropdownWndController.h"
#include "Trade/GUI_Layer/Controls/FormatterForPrice.h"
#include "Trade/GUI_Layer/Controls/JYTextField.h"
#include "Trade/GUI_Layer/Controls/NumberFormatterForStockCode.h"
#include "Trade/GUI_Layer/Controls/PullDownListingViewController.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangTableView.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangTableViewCell.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangView.h"
#include "Trade/configmanager.h"

#include "FakeDataService.h"
#include "NotificationSpy.h"
#include "QStringPrinting.h"
#include "ScopedTradeSkin.h"
#include "TradeAccountFixture.h"
#include "TradeEngineHome.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The text the view's labels show when they hold no value.
const QString NoValue = u"- -"_s;
// The notification the panel posts with a clicked price as its object.
const QString ClickPrice = u"JYWuDangCell_ClickPrice"_s;
// Notification names as strings, which NotificationSpy filters on.
const QString DidChange = QString(ControlTextNotifier::DidChange);
const QString DidEndEditing = QString(ControlTextNotifier::DidEndEditing);

using Query = JYMaiMaiView::StockQuery;

// The view, recording every stock query it is asked for and the market selected for it.
class RecordingMaiMaiView : public JYMaiMaiView
{
public:
    using JYMaiMaiView::JYMaiMaiView;

    // Records the code, the price and the market selected at the time of the call, then forwards
    // to the view, so the query still goes out.
    void requestWithStockCode(const QString& code, const std::optional<QString>& price) override
    {
        queries.append({code, price});
        // Read before the base call, so this is the market the query was made for.
        queriedMarkets.append(marketInfo().getSelectedMkt());
        JYMaiMaiView::requestWithStockCode(code, price);
    }

    QList<Query> queries;
    QList<std::optional<QString>> queriedMarkets;
};

// A customisation file of the test's own with the values given (none: the maker's edition).
struct Customisation
{
    // With no values no file is written, and CustomInfo is given the path anyway.
    explicit Customisation(const QVariantMap& values = {})
    {
        const QString path = folder.filePath(u"dingzhi.plist"_s);
        if (!values.isEmpty()) {
            // A failed write fails the test but still builds the CustomInfo.
            EXPECT_TRUE(PropertyList::write(values, path));
        }
        info = std::make_unique<CustomInfo>(path);
    }

    // Declared before info, so the folder is removed only after the CustomInfo reading from it is
    // gone.
    QTemporaryDir folder;
    std::unique_ptr<CustomInfo> info;
};

// The trade configuration of these tests: a broker level of their own with the [system] lines given.
struct OrderConfig
{
    // The engine home is named "maimai", and each test writes its own broker file into it.
    explicit OrderConfig(const QByteArray& systemLines = QByteArray())
        : home(u"maimai"_s)
        , config({nullptr, nullptr, nullptr, TradeEngineHome::publicModule()})
    {
        // The [system] section holds the lock settings that tests read back with value().
        EXPECT_TRUE(home.writeBrokerFile(u"qovan.ini"_s, "[system]\n" + systemLines));
    }

    // A missing key reads 99, so an expected 0 shows the view actually wrote 0 rather than leaving
    // the key unset.
    quint32 value(const char* key) const { return config.GetConfigValue(u"system"_s, QString::fromLatin1(key), 99u); }

    // Declared before config, so the home is built first and destroyed last.
    TradeEngineHome home;
    configmanager config;
};

// A shown, loaded view over the test's configuration, chart service and accounts.
struct Form
{
    // Members are built in declaration order, so the view is built last, over a skin,
    // configuration, customisation, data service and accounts that already exist, and it is
    // destroyed first.
    explicit Form(const QByteArray& systemLines = QByteArray(), const QVariantMap& customisation = {})
        : skin(JYThemesManage::WhiteSkin)
        , setup(systemLines)
        , custom(customisation)
        , view({.users = &accounts.users, .config = &setup.config, .customInfo = custom.info.get(), .dataService = &data})
    {
        // Full layout height, shown, then didAppear, which loads the panel and charts the index
        // (TheFirstAppearanceChartsTheShanghaiComposite).
        view.resize(800, JYMaiMaiViewLayout::Height);
        view.show();
        view.didAppear();
    }

    const JYMaiMaiViewLayout::Outlets& at() const { return view.outlets(); }
    JYTextField& code() { return *at().stockCodeTextField; }
    JYTextField& price() { return *at().jiaGeTextField; }
    JYTextField& amount() { return *at().shuliangTextField; }
    void type(JYTextField& field, const QString& text) { QTest::keyClicks(&field, text); }
    // Logs in the fixture's account and returns its user model, whose view state and cache the
    // tests inspect.
    std::shared_ptr<RecordingUserModel> logIn() { return accounts.logIn(TradeAccountFixture::realAccount()); }
    // 600000 typed, and listed by the broker in the markets given, named after them.
    void enterCodeListedIn(const QStringList& markets)
    {
        // Six characters already trigger a query, so both logs are cleared after the markets are
        // added, leaving only what the test does next.
        type(code(), u"600000"_s);
        for (const QString& market : markets)
            view.marketInfo().addStockName(u"浦发 "_s + market, market);
        view.queries.clear();
        view.queriedMarkets.clear();
    }
    bool codeListShown() const
    {
        // Same order of checks as in the query tests: window() is only reached once the controller
        // exists and its window is loaded.
        DropdownWndController* list = view.codeSelectWndCtrller();
        return list && list->isWindowLoaded() && list->window()->isVisible();
    }
    // Picks the row of the list as the user does, with a press.
    static void pick(PullDownListingViewController& list, int row)
    {
        // Clicks the centre of the row's column 1 cell in viewport coordinates, where the table
        // takes mouse input.
        QTableView* table = list.listTableView();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, 1)).center());
    }
    bool shows(const WTButton* button, const QString& image) const
    {
        // The pixmaps are compared as images, by content.
        return button->backgroundImage().toImage() == BundleImage::named(image).toImage();
    }
    bool showsLocked(const WTButton* button) const
    {
        return shows(button, JYThemesManage::shareInstance().jyMaiMai_Button_Locked_BgPic());
    }
    bool showsUnlocked(const WTButton* button) const
    {
        return shows(button, JYThemesManage::shareInstance().jyMaiMai_Button_Unlocked_BgPic());
    }
    // The window's focus widget, which is where a click on the tip should move focus.
    QWidget* focused() const { return view.window()->focusWidget(); }
    // The instance ids of the chart's curve (id=3) and snapshot (id=1) requests.
    QList<long> chartInstances(const char* requestId) const
    {
        // Keeps, in order, the instance of each write to the data service whose text starts with
        // the request id given.
        QList<long> instances;
        for (const FakeDataServiceWrite& write : data.writes()) {
            if (write.text.startsWith(QString::fromLatin1(requestId)))
                instances.append(write.instance);
        }
        return instances;
    }

    // The skin is set first, so every later part is built under the white skin.
    ScopedTradeSkin skin;
    OrderConfig setup;
    Customisation custom;
    FakeDataService data;
    TradeAccountFixture accounts;
    RecordingMaiMaiView view;
};

} // namespace

// gtest finds the printer beside the type.
void PrintTo(const JYMaiMaiView::StockQuery& query, std::ostream* out)
{
    *out << '{' << query.code.toStdString() << ", " << (query.price ? '"' + query.price->toStdString() + '"' : "none")
         << '}';
}

TEST(JYMaiMaiView, LoadsOnTheBuySideWithItsListsPanelTitleAndChart)
{
    Form form;

    // A fresh view starts on the buying side, with two-decimal prices.
    EXPECT_TRUE(form.view.isMai());
    EXPECT_FALSE(form.view.isNeed_3_Ponit());
    EXPECT_FALSE(form.view.isFirstLoginShowView()) << "the first appearance has been shown";
    // Row 0 of each price list is no lock; rows 1 to 5 name the ask levels when buying and the bid
    // levels when selling.
    EXPECT_EQ(form.view.jiaGeLockSubMenuBtnArrayBuy(),
              QStringList({u"不锁定"_s, u"锁定卖一价"_s, u"锁定卖二价"_s, u"锁定卖三价"_s, u"锁定卖四价"_s, u"锁定卖五价"_s}));
    EXPECT_EQ(form.view.jiaGeLockSubMenuBtnArraySell(),
              QStringList({u"不锁定"_s, u"锁定买一价"_s, u"锁定买二价"_s, u"锁定买三价"_s, u"锁定买四价"_s, u"锁定买五价"_s}));
    // Row 0 is no lock; rows 1 to 6 take the whole figure, a half, a third and so on down to a
    // sixth.
    EXPECT_EQ(form.view.shuliangLockSubMenuBtnArray(),
              QStringList({u"不锁定"_s, u"全仓"_s, u"半仓"_s, u"1/3仓"_s, u"1/4仓"_s, u"1/5仓"_s, u"1/6仓"_s}));
    ASSERT_NE(form.view.jyWuDangView(), nullptr);
    EXPECT_TRUE(form.view.jyWuDangView()->isMai());
    EXPECT_TRUE(form.view.jyWuDangView()->isDidLoad()) << "the panel hears the view's appearance";
    EXPECT_EQ(form.view.jyWuDangView()->parentWidget(), form.at().wuDangBaseViewForWuDangView);
    ASSERT_NE(form.view.fenshiView(), nullptr);
    EXPECT_EQ(form.view.fenshiView()->parentWidget(), form.at().fenshiGraphBaseView);
    EXPECT_EQ(form.view.fenshiView()->size(), form.at().fenshiGraphBaseView->size());
    // Each field carries a tag the view tells them apart by.
    EXPECT_EQ(form.view.tagOf(&form.code()), JYMaiMaiView::CodeField);
    EXPECT_EQ(form.view.tagOf(&form.amount()), JYMaiMaiView::AmountField);
    EXPECT_EQ(form.view.tagOf(&form.price()), JYMaiMaiView::PriceField);
    EXPECT_NE(qobject_cast<const FormatterForPrice*>(form.price().validator()), nullptr) << "the price field's formatter";
    EXPECT_NE(qobject_cast<const NumberFormatterForStockCode*>(form.code().validator()), nullptr)
        << "the code field's formatter";
    ASSERT_NE(form.at().codeSelectView, nullptr);
    // The white ground sits exactly behind the code field, earlier among the view's children, so
    // the field draws on top.
    EXPECT_EQ(form.at().codeSelectView->geometry(), form.code().geometry()) << "the code's white ground";
    EXPECT_LT(form.view.children().indexOf(form.at().codeSelectView), form.view.children().indexOf(&form.code()))
        << "under the field";
    EXPECT_EQ(form.at().okMaiMaiButton->text(), u"确定买入"_s);
    // didAppear with an empty code field asks for no stock.
    EXPECT_TRUE(form.view.queries.isEmpty()) << "an empty code field asks nothing";
}

TEST(JYMaiMaiView, SixCharactersResetTheViewSelectTheCodeAndQueryItWithoutAPrice)
{
    Form form;
    form.price().setText(u"10.00"_s);
    form.amount().setText(u"300"_s);

    // The sixth character completes the code: the view resets price, amount and name, selects the
    // code, and queries it without a price.
    form.type(form.code(), u"600000"_s);

    EXPECT_EQ(form.view.queries, QList<Query>({{u"600000"_s, std::nullopt}}));
    EXPECT_EQ(form.code().selectedText(), u"600000"_s);
    EXPECT_EQ(form.price().text(), QString());
    EXPECT_EQ(form.amount().text(), QString());
    EXPECT_EQ(form.at().stockNameLabel->text(), NoValue);
    // The query is also kept as the view's current one.
    EXPECT_EQ(form.view.queryStockParam(), Query({u"600000"_s, std::nullopt}));

    form.price().setText(u"10.00"_s);
    // The cursor goes to the end, so the next key is typed after the complete code instead of
    // replacing the selection.
    QTest::keyClick(&form.code(), Qt::Key_End);
    form.type(form.code(), u"1"_s);

    // The seventh character starts a new code, resets the view again and asks nothing, so the
    // count stays at 1.
    EXPECT_EQ(form.code().text(), u"1"_s) << "a seventh character starts the next code";
    EXPECT_EQ(form.price().text(), QString()) << "and resets the view";
    EXPECT_EQ(form.view.queries.size(), 1);
}

TEST(JYMaiMaiView, TheSwitchShowsTheSideRemembersItAndQueriesAValidCodeAgain)
{
    Form form;
    const auto account = form.logIn();
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    form.type(form.code(), u"600000"_s);
    // Clears the six-character query, so only the switch's queries are counted.
    form.view.queries.clear();

    form.view.clickMaiMaiChangeBtn();

    EXPECT_FALSE(form.view.isMai());
    // The tip shows the available balance when selling and the shares that can be bought when
    // buying, both "- -" before a reply.
    EXPECT_EQ(form.at().tfTipCanBuySell->text(), u"可用余额:- -"_s);
    EXPECT_EQ(form.at().okMaiMaiButton->text(), u"确定卖出"_s);
    EXPECT_EQ(form.at().okMaiMaiButton->backgroundColor(), skin.jyMaiMai_Button_OKSell_BgColor());
    EXPECT_EQ(form.at().okMaiMaiButton->highlightBackgroundColor(), skin.jyMaiMai_Button_OKSell_HighlightBgColor());
    EXPECT_FALSE(form.at().maiMaiChangeBtn->backgroundImage().isNull());
    // The side is also stored in the account's view state, which an account change restores
    // (AnAccountChangeClearsTheLocks).
    EXPECT_FALSE(account->getJYViewStateModel().bJYMaiMaiView_isMairu());
    EXPECT_FALSE(form.view.jyWuDangView()->isMai());
    // With a complete code, each switch asks for the code again without a price; two switches make
    // two queries.
    EXPECT_EQ(form.view.queries, QList<Query>({{u"600000"_s, std::nullopt}}));

    form.view.clickMaiMaiChangeBtn();

    EXPECT_TRUE(form.view.isMai());
    EXPECT_EQ(form.at().tfTipCanBuySell->text(), u"可买(股):- -"_s);
    EXPECT_EQ(form.at().okMaiMaiButton->text(), u"确定买入"_s);
    EXPECT_EQ(form.at().okMaiMaiButton->backgroundColor(), skin.jyMaiMai_Button_OKBuy_BgColor());
    EXPECT_TRUE(account->getJYViewStateModel().bJYMaiMaiView_isMairu());
    EXPECT_EQ(form.view.queries.size(), 2);
}

TEST(JYMaiMaiView, SettingAStockCodeWhileBuyingTurnsToSellingEntersTheCodeAndQueriesIt)
{
    Form form;

    // Setting a code while buying turns the view to selling first, then enters the code and
    // queries it.
    form.view.setStockCode(u"600000"_s);

    EXPECT_FALSE(form.view.isMai());
    EXPECT_EQ(form.code().text(), u"600000"_s);
    EXPECT_EQ(form.view.queries, QList<Query>({{u"600000"_s, std::nullopt}}));
    EXPECT_EQ(form.at().okMaiMaiButton->text(), u"确定卖出"_s);

    form.view.setStockCode(u"000001"_s);
    // A second code keeps the selling side.
    EXPECT_FALSE(form.view.isMai()) << "selling stays selling";
    EXPECT_EQ(form.view.queries.last(), Query({u"000001"_s, std::nullopt}));
}

// Price steps are 0.01, or 0.001 with three decimals; amount steps are 100; results below zero
// become zero.
TEST(JYMaiMaiView, SteppersMoveByTheStepAndStopAtZero)
{
    const struct
    {
        const char* label;
        bool priceField;
        bool threeDecimals;
        const char* start;
        int direction;
        const char* result;
    } cases[] = {
        {"price 10.00 +", true, false, "10.00", 1, "10.01"},
        {"price 1.000 + (3 decimals)", true, true, "1.000", 1, "1.001"},
        {"price 0.00 -", true, false, "0.00", -1, "0.00"},
        {"price 10.00 -", true, false, "10.00", -1, "9.99"},
        {"amount 50 -", false, false, "50", -1, "0"},
        {"amount 300 +", false, false, "300", 1, "400"},
        {"amount at the top +", false, false, "9223372036854775807", 1, "9223372036854775807"},
        {"amount at the bottom -", false, false, "-9223372036854775808", -1, "0"},
    };
    Form form;
    for (const auto& c : cases) {
        JYTextField& field = c.priceField ? form.price() : form.amount();
        // Set per case, so the decimals used follow the case's flag.
        form.view.setIsNeed_3_Ponit(c.threeDecimals);
        field.setText(QString::fromLatin1(c.start));
        // Counts only the DidChange posts made by this case's click.
        NotificationSpy spy(NotificationCenter::sharedInstance(), {DidChange});

        if (c.priceField)
            c.direction > 0 ? form.view.clickJiaGeAddButton() : form.view.clickJiaGeSubButton();
        else
            c.direction > 0 ? form.view.clickShuliangAddButton() : form.view.clickShuliangSubButton();

        EXPECT_EQ(field.text(), QString::fromLatin1(c.result)) << c.label;
        // The price steppers always post DidChange, even when 0.00 stays 0.00; the amount steppers
        // post only when the text changes.
        const bool moved = QByteArray(c.start) != QByteArray(c.result) || c.priceField;
        EXPECT_EQ(spy.count(DidChange), moved ? 1 : 0) << c.label;
        if (moved) {
            // The post names the field that changed, which the total listens for.
            EXPECT_EQ(ControlTextNotifier::sender(spy.posts().front()), &field) << c.label;
        }
    }
}

TEST(JYMaiMaiView, LocksAreTurnedOffByPriceSteppersAndStopAmountSteppers)
{
    // Price locked to level 2 and amount lock 3, both on the buying side.
    Form form("WT_BUY_LOCKPRICE=2\nWT_Buy_LOCKAMOUNT=3\n");
    // An amount lock disables the field from the start.
    EXPECT_FALSE(form.amount().isEnabled()) << "an amount lock disables the amount field";
    form.amount().setText(u"200"_s);
    form.price().setText(u"10.00"_s);
    NotificationSpy spy(NotificationCenter::sharedInstance(), {DidChange});

    form.view.clickShuliangAddButton();
    form.view.clickShuliangSubButton();
    // While the amount is locked, its steppers neither change the field nor post anything.
    EXPECT_EQ(spy.count(DidChange), 0) << "the amount steppers do nothing else";
    form.view.clickJiaGeAddButton();

    EXPECT_EQ(form.amount().text(), u"200"_s) << "the amount lock holds the amount";
    EXPECT_EQ(form.price().text(), u"10.01"_s);
    // Stepping the price turns the price lock off and writes 0 back to the configuration, while
    // the amount lock stays.
    EXPECT_EQ(form.setup.value("WT_BUY_LOCKPRICE"), 0u) << "the price stepper turned the price lock off";
    EXPECT_EQ(form.setup.value("WT_Buy_LOCKAMOUNT"), 3u);
}

TEST(JYMaiMaiView, AClickedPriceFillsThePriceFieldAndPostsItsEditingEnd)
{
    Form form;
    NotificationSpy spy(NotificationCenter::sharedInstance(), {DidChange, DidEndEditing});

    // Posted as the panel does when a price in it is clicked.
    NotificationCenter::sharedInstance().post(ClickPrice, u"10.05"_s);

    EXPECT_EQ(form.price().text(), u"10.05"_s);
    // The view posts the end of editing first and the change second, both from the price field.
    ASSERT_EQ(spy.names(), QStringList({DidEndEditing, DidChange}));
    EXPECT_EQ(ControlTextNotifier::sender(spy.posts().at(1)), &form.price());
}

TEST(JYMaiMaiView, AClickedPriceIsIgnoredWhileThePriceIsLocked)
{
    // A price lock on the buying side makes the view ignore clicked prices.
    Form form("WT_BUY_LOCKPRICE=1\n");
    form.price().setText(u"9.99"_s);

    NotificationCenter::sharedInstance().post(ClickPrice, u"10.05"_s);

    EXPECT_EQ(form.price().text(), u"9.99"_s);
}

TEST(JYMaiMaiView, ALimitPriceButtonPostsItsPriceUnlessItShowsNone)
{
    Form form;
    NotificationSpy spy(NotificationCenter::sharedInstance(), {ClickPrice});

    form.at().upLimitPrice->click();
    // A limit button showing "- -" reads as zero and posts nothing.
    EXPECT_EQ(spy.count(ClickPrice), 0) << "\"- -\" reads as zero";

    form.at().upLimitPrice->setText(u"11.00"_s);
    // A real limit price is posted as a clicked price, which then fills the price field through
    // the handler tested above.
    form.at().upLimitPrice->click();

    EXPECT_EQ(spy.lastObject(ClickPrice).toString(), u"11.00"_s);
    EXPECT_EQ(form.price().text(), u"11.00"_s);
}

TEST(JYMaiMaiView, TheResetButtonEmptiesTheFormAndTheCode)
{
    Form form;
    form.type(form.code(), u"600000"_s);
    form.price().setText(u"10.00"_s);
    form.at().downLimitPrice->setText(u"9.00"_s);

    // The reset also empties the code and returns the limits and total to "- -".
    form.at().clearButton->click();

    EXPECT_EQ(form.code().text(), QString());
    EXPECT_EQ(form.price().text(), QString());
    EXPECT_EQ(form.at().downLimitPrice->text(), NoValue);
    EXPECT_EQ(form.at().allMoneyLabel->text(), NoValue);
}

TEST(JYMaiMaiView, TheTotalNeedsAnAccountWithAMarketForTheStock)
{
    Form form;
    form.type(form.amount(), u"100"_s);
    // Without an active account the total stays "- -".
    EXPECT_EQ(form.at().allMoneyLabel->text(), NoValue) << "no active account";

    form.logIn();
    form.type(form.amount(), u"0"_s);
    // Logged in but with no stock, and so no market, it stays "- -" too.
    EXPECT_EQ(form.at().allMoneyLabel->text(), NoValue) << "no stock, no market";

    // A Shanghai code the account trades, without fees.
    form.view.dicStockInfo() = {{u"stockcode"_s, u"600000"_s}, {u"st_mrdw"_s, u"1"_s}};
    form.price().setText(u"10.00"_s);
    form.amount().clear();
    form.type(form.amount(), u"0"_s);
    // The total is price times amount with three decimals: 10.00 × 0 gives 0.000.
    EXPECT_EQ(form.at().allMoneyLabel->text(), u"0.000"_s) << "no amount";

    form.amount().clear();
    form.type(form.amount(), u"100"_s);
    // 10.00 × 100 gives 1000.000.
    EXPECT_EQ(form.at().allMoneyLabel->text(), u"1000.000"_s);

    form.view.dicStockInfo() = {{u"stockcode"_s, u"830001"_s}, {u"st_type"_s, u"81"_s}, {u"st_mrdw"_s, u"1"_s}};
    form.amount().clear();
    form.type(form.amount(), u"100"_s);
    // Market 81 is one the account has no market for, so no total is shown.
    EXPECT_EQ(form.at().allMoneyLabel->text(), NoValue) << "a code the account has no market for";
    form.view.dicStockInfo() = {{u"stockcode"_s, u"600000"_s}, {u"st_mrdw"_s, u"1"_s}};

    form.price().clear();
    form.type(form.price(), u"10.5"_s);
    // Typing a price recomputes too, 10.5 × 100 giving 1050.000, and the price is stored in the
    // stock info.
    EXPECT_EQ(form.at().allMoneyLabel->text(), u"1050.000"_s) << "price typing shows the total too";
    EXPECT_EQ(form.view.dicStockInfo().value(u"price"_s), QVariant(u"10.5"_s));
}

TEST(JYMaiMaiView, AnAccountChangeClearsTheLocksAndRestoresThatAccountsSide)
{
    // All four locks are set, both sides' price and amount locks.
    Form form("WT_BUY_LOCKPRICE=2\nWT_SELL_LOCKPRICE=3\nWT_Buy_LOCKAMOUNT=1\nWT_Sell_LOCKAMOUNT=4\n");
    const auto account = form.logIn();
    // The account last used the selling side, and it has a current stock.
    account->getJYViewStateModel().setBJYMaiMaiView_isMairu(false);
    account->getCacheDataObject().setNowStockInfo({{u"StockCode"_s, u"600000"_s}});
    form.type(form.code(), u"600000"_s);
    form.price().setText(u"10.00"_s);

    // A reload sets every lock to 0, restores the account's side, drops its current stock, empties
    // the form and re-enables the amount field.
    form.view.reloadClearTradeDataWithType(JYMaiMaiView::ClearKindReload);

    for (const char* key : {"WT_BUY_LOCKPRICE", "WT_SELL_LOCKPRICE", "WT_Buy_LOCKAMOUNT", "WT_Sell_LOCKAMOUNT"})
        EXPECT_EQ(form.setup.value(key), 0u) << key;
    EXPECT_FALSE(form.view.isMai()) << "the side that account last used";
    EXPECT_EQ(form.at().okMaiMaiButton->text(), u"确定卖出"_s);
    EXPECT_TRUE(account->getCacheDataObject().nowStockInfo().isEmpty());
    EXPECT_EQ(form.code().text(), QString());
    EXPECT_EQ(form.price().text(), QString());
    EXPECT_TRUE(form.amount().isEnabled());
    // The reload also marks the next appearance as a first one again.
    EXPECT_TRUE(form.view.isFirstLoginShowView());

    account->getJYViewStateModel().setBJYMaiMaiView_isMairu(true);
    // A logout restores the side the same way, this time buying.
    form.view.reloadClearTradeDataWithType(JYMaiMaiView::ClearKindLogout);
    EXPECT_TRUE(form.view.isMai());
}

TEST(JYMaiMaiView, TheFirstAppearanceChartsTheShanghaiCompositeUnderAFreshInstanceId)
{
    Form form;
    FenshiGraphView& chart = *form.view.fenshiView();

    // Before any stock, the chart shows the Shanghai composite, 1A0001 in market USHI, under the
    // "一 领先" legend.
    EXPECT_EQ(chart.stockCode(), u"1A0001"_s);
    EXPECT_EQ(chart.market(), u"USHI"_s);
    EXPECT_EQ(form.view.indexTitleView()->indexNameAndStockTF()->text(), u"上证指数 1A0001"_s);
    EXPECT_EQ(form.view.indexTitleView()->averageLineTypeTF()->text(), u"一 领先"_s);

    // The curve request uses the chart's id and the snapshot request uses twice that id; neither
    // may be one of the fixed ids.
    const long id = chart.instanceId();
    const auto fixed = [](long instance) {
        // binary_search needs QuoteInstanceIds::Fixed sorted in ascending order.
        return std::binary_search(QuoteInstanceIds::Fixed.begin(), QuoteInstanceIds::Fixed.end(), instance);
    };
    EXPECT_NE(id, QuoteInstanceIds::SelfStockIntraday);
    EXPECT_FALSE(fixed(id)) << id;
    EXPECT_FALSE(fixed(2 * id)) << id;
    EXPECT_EQ(form.chartInstances("id=3&"), QList<long>{id}) << "the curve";
    EXPECT_EQ(form.chartInstances("id=1&"), QList<long>{2 * id}) << "the snapshot";

    // A second view over the same services gets its own chart id.
    RecordingMaiMaiView other({.users = &form.accounts.users, .config = &form.setup.config,
                               .customInfo = form.custom.info.get(), .dataService = &form.data});
    other.resize(800, JYMaiMaiViewLayout::Height);
    other.show();
    other.didAppear();
    EXPECT_NE(other.fenshiView()->instanceId(), id) << "every view's chart has its own id";
}

TEST(JYMaiMaiView, TheLegendLeadsForTheTwoMainIndicesAndAveragesOtherwise)
{
    const struct
    {
        const char* code;
        const char* market;
        const char* legend;
    } cases[] = {
        {"1A0001", "USHI", "一 领先"},
        {"399001", "USZI", "一 领先"},
        {"600000", "USHA", "一 均线"},
        {"000001", "USZA", "一 均线"},
    };
    Form form;
    for (const auto& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        form.view.requestFenShiDataWithStockCode(code, QString::fromLatin1(c.market), u"名称 "_s + code);

        EXPECT_EQ(form.view.indexTitleView()->averageLineTypeTF()->text(), QString::fromUtf8(c.legend)) << c.code;
        EXPECT_EQ(form.view.indexTitleView()->indexNameAndStockTF()->text(), u"名称 "_s + code) << c.code;
        EXPECT_EQ(form.view.fenshiView()->stockCode(), code) << c.code;
    }
    // A request without a market is ignored: the chart keeps the last case's stock, 000001.
    form.view.requestFenShiDataWithStockCode(u"600036"_s, QString(), u"招商银行 600036"_s);
    EXPECT_EQ(form.view.fenshiView()->stockCode(), u"000001"_s) << "no market, no change";
}

TEST(JYMaiMaiView, ARefreshChartsTheAccountsCurrentStockOrFallsBackToTheIndex)
{
    Form form;
    FenshiGraphView& chart = *form.view.fenshiView();
    form.view.requestFenShiDataWithStockCode(u"600000"_s, u"USHA"_s, u"浦发银行 600000"_s);

    // A refresh without an account falls back to the index.
    form.view.reloadFenShiFenshiGraphViewWithOrder(true);
    EXPECT_EQ(chart.stockCode(), u"1A0001"_s) << "no account";

    const auto account = form.logIn();
    form.view.requestFenShiDataWithStockCode(u"600000"_s, u"USHA"_s, u"浦发银行 600000"_s);
    // Logged in without a current stock, the refresh also falls back to the index, even though the
    // chart showed 600000.
    form.view.reloadFenShiFenshiGraphViewWithOrder(true);
    EXPECT_EQ(chart.stockCode(), u"1A0001"_s) << "no current stock";

    account->getCacheDataObject().setNowStockInfo(
        {{u"StockCode"_s, u"000001"_s}, {u"StockName"_s, u"平安银行"_s}, {u"QuotaMarket"_s, u"USZA"_s}});
    // The account's current stock decides the chart's code, market and title.
    form.view.reloadFenShiFenshiGraphViewWithOrder(true);
    EXPECT_EQ(chart.stockCode(), u"000001"_s);
    EXPECT_EQ(chart.market(), u"USZA"_s);
    EXPECT_EQ(form.view.indexTitleView()->indexNameAndStockTF()->text(), u"平安银行 000001"_s);

    account->getCacheDataObject().setNowStockInfo({{u"StockName"_s, u"浦发银行"_s}});
    // A current stock with a name but no code leaves the chart as it is.
    form.view.reloadFenShiFenshiGraphViewWithOrder(true);
    EXPECT_EQ(chart.stockCode(), u"000001"_s) << "a name without a code keeps the chart";
}

TEST(JYMaiMaiView, AThemeChangeWhileSellingKeepsTheSellColoursAndSwitchesTheChartAndFields)
{
    Form form;
    // Selling first, so the theme change has to keep the sell colours.
    form.view.clickMaiMaiChangeBtn();

    JYThemesManage::shareInstance().setJyThemes(JYThemesManage::BlackSkin);
    form.view.reloadThemes();

    const JYThemesManage& skin = JYThemesManage::shareInstance();
    EXPECT_EQ(form.at().okMaiMaiButton->backgroundColor(), skin.jyMaiMai_Button_OKSell_BgColor());
    EXPECT_EQ(form.at().okMaiMaiButton->highlightBackgroundColor(), skin.jyMaiMai_Button_OKSell_HighlightBgColor());
    EXPECT_EQ(form.at().okMaiMaiButton->titleColor(), skin.jyMaiMai_Button_OK_TextColor());
    // The black skin draws the fields without a frame; the white one brings the frame back.
    EXPECT_FALSE(form.code().hasFrame()) << "the black skin draws the fields flat";
    EXPECT_EQ(form.code().palette().color(QPalette::Text), skin.textField_TextColor());
    EXPECT_EQ(form.at().fenshiBaseView->jyBackgroundColor(), skin.window_contentView_BgColor());

    JYThemesManage::shareInstance().setJyThemes(JYThemesManage::WhiteSkin);
    form.view.reloadThemes();
    EXPECT_TRUE(form.code().hasFrame());
    EXPECT_EQ(form.at().okMaiMaiButton->backgroundColor(),
              JYThemesManage::shareInstance().jyMaiMai_Button_OKSell_BgColor());
}

TEST(JYMaiMaiView, TheBrokerCanHideTheTotalAndItsCaption)
{
    {
        Form shown;
        EXPECT_FALSE(shown.at().allMoneyLabel->isHidden());
        EXPECT_FALSE(shown.at().consultMoneyLabel->isHidden());
    }
    // The customisation key WTHideCKJE hides the total and its caption.
    Form hidden(QByteArray(), {{u"WTHideCKJE"_s, true}});
    EXPECT_TRUE(hidden.at().allMoneyLabel->isHidden());
    EXPECT_TRUE(hidden.at().consultMoneyLabel->isHidden());
}

TEST(JYMaiMaiView, DisappearingStopsTheChartQueriesNothingAndResets)
{
    Form form;
    form.logIn();
    form.type(form.code(), u"600000"_s);
    form.price().setText(u"10.00"_s);
    // Starts the pushes the chart orders after its first reply.
    form.view.fenshiView()->order(); // the pushes the chart orders after its first reply

    form.view.didDisappear();

    const QList<FakeDataServiceWrite>& writes = form.data.writes();
    EXPECT_TRUE(std::any_of(writes.begin(), writes.end(), [](const FakeDataServiceWrite& write) {
        // Disappearing sends a delete for the index's pushes.
        return write.text.contains(u"action=delete&codelist=1A0001&"_s);
    })) << "the chart's pushes are given up";
    // Disappearing asks for an empty code with an empty price and clears the price field.
    EXPECT_EQ(form.view.queries.last(), Query({QString(), u""_s}));
    EXPECT_EQ(form.price().text(), QString());

    form.view.didAppear();
    // Coming back asks for the kept code again, with an empty price rather than none.
    EXPECT_EQ(form.view.queries.last(), Query({u"600000"_s, u""_s})) << "the code is asked again, with an empty price";
}

// ---- Markets of a code

TEST(JYMaiMaiView, PickingTheSecondMarketStoresItShowsItsNameAndQueriesTheCodeThere)
{
    Form form;
    form.enterCodeListedIn({u"11"_s, u"12"_s});
    // The stock is stored under market 11 before the pick.
    form.view.dicStockInfo().insert(u"st_type"_s, u"11"_s);

    // Opens the code's market list, one row per market.
    form.view.ShowTable(true);
    ASSERT_TRUE(form.codeListShown());
    const QAbstractItemModel* rows = form.view.codeSelectWndCtrller()->table()->model();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->index(0, 0).data().toString(), u"600000"_s) << "column 0: the code";
    EXPECT_EQ(rows->index(1, 1).data().toString(), u"浦发 12"_s) << "column 1: the market's name";
    // Column 2 has no data.
    EXPECT_EQ(form.view.dataOfCodeListAtRow(0, 2), std::nullopt);

    // Down then Return picks row 1, market 12: it is stored in the stock info, the order
    // parameters and as the default market, its name is shown, and the code is asked again there.
    QTest::keyClick(&form.code(), Qt::Key_Down);
    QTest::keyClick(&form.code(), Qt::Key_Return);

    EXPECT_FALSE(form.codeListShown());
    EXPECT_EQ(form.view.dicStockInfo().value(u"st_type"_s), QVariant(u"12"_s));
    EXPECT_EQ(form.view.mmParam().strSetCode(), u"12"_s);
    EXPECT_EQ(form.view.marketInfo().defaultMkt(), u"12"_s);
    EXPECT_EQ(form.at().stockNameLabel->text(), u"浦发 12"_s);
    EXPECT_EQ(form.view.queries, QList<Query>({{u"600000"_s, std::nullopt}}));
    EXPECT_EQ(form.view.queriedMarkets, QList<std::optional<QString>>({u"12"_s})) << "the query goes to that market";
}

TEST(JYMaiMaiView, TheLastChoiceStoresItselfWhenListedAndNothingWhenNot)
{
    const struct
    {
        const char* label;
        QStringList markets;
        const char* stored;
    } cases[] = {
        {"the last choice listed", {u"13"_s, u"14"_s}, "13"},
        {"the last choice not listed", {u"11"_s, u"12"_s}, "10"},
    };
    for (const auto& c : cases) {
        Form form;
        // A single market 13, picked through index 0, becomes the last choice.
        form.enterCodeListedIn({u"13"_s});
        form.view.onCodeMarketSelected(0); // chooses "13"
        MultiMarketsStock& markets = form.view.marketInfo();
        // The markets are replaced by the case's list, while the stock info and name are set to
        // other values.
        markets.resetMarkets();
        for (const QString& market : c.markets)
            markets.addStockName(u"浦发 "_s + market, market);
        form.view.dicStockInfo().insert(u"st_type"_s, u"10"_s);
        form.at().stockNameLabel->setText(u"浦发银行"_s);
        form.view.queries.clear();

        // -1 brings back the last choice: it is stored and named only when it is listed, and it
        // asks nothing.
        form.view.onCodeMarketSelected(-1);

        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(form.view.dicStockInfo().value(u"st_type"_s), QVariant(stored)) << c.label;
        // Either way the order keeps market 13.
        EXPECT_EQ(form.view.mmParam().strSetCode(), c.markets.contains(stored) ? stored : u"13"_s)
            << c.label << ": the order keeps the market it had";
        EXPECT_EQ(markets.defaultMkt(), u"13"_s) << c.label;
        EXPECT_EQ(form.at().stockNameLabel->text(), c.markets.contains(stored) ? u"浦发 13"_s : u"浦发银行"_s)
            << c.label << ": the name follows the market stored";
        EXPECT_TRUE(form.view.queries.isEmpty()) << c.label << ": -1 asks nothing";
    }
}

TEST(JYMaiMaiView, AResetEmptiesTheMarketsAndHidesAnOpenDropDown)
{
    Form form;
    form.enterCodeListedIn({u"11"_s, u"12"_s});
    // Market 12 picked, plus a third market, and the list open.
    form.view.onCodeMarketSelected(1);
    form.view.marketInfo().addStockName(u"浦发 13"_s, u"13"_s);
    form.view.ShowTable(true);
    ASSERT_TRUE(form.codeListShown());

    // A seventh character starts another code, which closes the list, stops it taking the user's
    // keys, and empties the markets and both market settings.
    form.type(form.code(), u"1"_s); // a seventh character starts another code

    EXPECT_FALSE(form.codeListShown());
    EXPECT_FALSE(form.view.codeSelectWndCtrller()->isRunning()) << "the list no longer reads the user's keys";
    EXPECT_EQ(form.view.marketInfo().getMarketsCount(), 0);
    EXPECT_EQ(form.view.marketInfo().defaultMkt(), QString());
    EXPECT_EQ(form.view.mmParam().strSetCode(), QString());

    form.view.ShowTable(true);
    // The reset button also closes an open list.
    form.at().clearButton->click();
    EXPECT_FALSE(form.codeListShown()) << "the reset button too";
}

// ---- Locks

TEST(JYMaiMaiView, APickInTheBuyPriceListStoresTheLockMarksThePanelAndAsksForThePriceAgain)
{
    Form form;
    form.type(form.code(), u"600000"_s);
    // Clears the query from typing the code, so only the lock's query counts.
    form.view.queries.clear();

    form.at().jiaGeLockButton->click();
    PullDownListingViewController* list = form.view.jiaGeLockPullDownListViewBuy();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tag(), JYMaiMaiView::BuyPriceLockList);
    EXPECT_EQ(list->subMenuItemsArray(), form.view.jiaGeLockSubMenuBtnArrayBuy());
    ASSERT_TRUE(list->popover()->isShown());

    // Row 3 locks the buy price to ask level 3 and leaves the sell lock at 0.
    Form::pick(*list, 3);

    EXPECT_EQ(form.setup.value("WT_BUY_LOCKPRICE"), 3u);
    EXPECT_EQ(form.setup.value("WT_SELL_LOCKPRICE"), 0u);
    EXPECT_TRUE(form.showsLocked(form.at().jiaGeLockButton));
    // The sell table shows level 5 at the top, so ask level n is row 5 - n, here row 2.
    EXPECT_EQ(form.view.jyWuDangView()->sellWuDangtableView()->cellAt(5 - 3)->dangWeiImageName(),
              u"JYThemes_White_WuDang_ImageView_SellLock_BgPic3"_s)
        << "the panel marks ask level 3";
    // A new lock asks for the code again, without a price.
    EXPECT_EQ(form.view.queries, QList<Query>({{u"600000"_s, std::nullopt}}));

    form.at().jiaGeLockButton->click();
    // The list is built on the first click and reused; it opens on the stored row.
    EXPECT_EQ(list, form.view.jiaGeLockPullDownListViewBuy()) << "made once";
    EXPECT_EQ(list->getSeletedRow(), 3);
    Form::pick(*list, 0);
    EXPECT_EQ(form.setup.value("WT_BUY_LOCKPRICE"), 0u);
    EXPECT_TRUE(form.showsUnlocked(form.at().jiaGeLockButton));
    // Picking row 0 unlocks and sends no query.
    EXPECT_EQ(form.view.queries.size(), 1) << "no lock asks nothing";

    // With a five-character code, even a new lock sends no query.
    form.code().setText(u"60000"_s);
    form.at().jiaGeLockButton->click();
    Form::pick(*list, 2);
    EXPECT_EQ(form.view.queries.size(), 1) << "an incomplete code asks nothing";
}

TEST(JYMaiMaiView, TheSellSideHasAPriceListOfItsOwn)
{
    // A buy lock is set, yet the sell list opens on its own row 0.
    Form form("WT_BUY_LOCKPRICE=2\n");
    form.view.clickMaiMaiChangeBtn();

    form.at().jiaGeLockButton->click();
    PullDownListingViewController* list = form.view.jiaGeLockPullDownListViewSell();
    ASSERT_NE(list, nullptr);
    // The buy list is never built while selling.
    EXPECT_EQ(form.view.jiaGeLockPullDownListViewBuy(), nullptr);
    EXPECT_EQ(list->tag(), JYMaiMaiView::SellPriceLockList);
    EXPECT_EQ(list->subMenuItemsArray(), form.view.jiaGeLockSubMenuBtnArraySell());
    EXPECT_EQ(list->getSeletedRow(), 0) << "the sell side's lock";

    // Row 5 locks the sell price to bid level 5; the buy lock stays 2.
    Form::pick(*list, 5);

    EXPECT_EQ(form.setup.value("WT_SELL_LOCKPRICE"), 5u);
    EXPECT_EQ(form.setup.value("WT_BUY_LOCKPRICE"), 2u);
    // The buy table lists level 1 first, so bid level 5 is row 4.
    EXPECT_EQ(form.view.jyWuDangView()->buyWuDangTableView()->cellAt(4)->dangWeiImageName(),
              u"JYThemes_White_WuDang_ImageView_BuyLock_BgPic5"_s)
        << "the panel marks bid level 5";
}

TEST(JYMaiMaiView, APickInTheAmountListFillsTheLockedShareAndDisablesTheAmountField)
{
    Form form;
    // 1250 shares, which the half lock cuts to 625, shown as 600.
    form.at().tfTipCanBuySell->setText(u"可买(股):1250"_s);
    NotificationSpy spy(NotificationCenter::sharedInstance(), {DidChange});

    form.at().shuliangLockButton->click();
    PullDownListingViewController* list = form.view.shuliangLockPullDownListView();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tag(), JYMaiMaiView::AmountLockList);
    EXPECT_EQ(list->subMenuItemsArray(), form.view.shuliangLockSubMenuBtnArray());
    ASSERT_TRUE(list->popover()->isShown());
    // Row 2 is the half lock; it is stored under the buy key, disables the field and fills it.
    Form::pick(*list, 2);

    EXPECT_EQ(form.setup.value("WT_Buy_LOCKAMOUNT"), 2u);
    EXPECT_FALSE(form.amount().isEnabled());
    EXPECT_TRUE(form.showsLocked(form.at().shuliangLockButton));
    EXPECT_EQ(form.amount().text(), u"600"_s);
    // The fill posts a change from the amount field, so the total is recomputed.
    ASSERT_EQ(spy.count(DidChange), 1);
    EXPECT_EQ(ControlTextNotifier::sender(spy.posts().front()), &form.amount()) << "the total follows";

    form.at().shuliangLockButton->click();
    // The list reopens on the stored row, and row 0 unlocks without touching the amount.
    EXPECT_EQ(list->getSeletedRow(), 2);
    Form::pick(*list, 0);
    EXPECT_EQ(form.setup.value("WT_Buy_LOCKAMOUNT"), 0u);
    EXPECT_TRUE(form.amount().isEnabled());
    EXPECT_TRUE(form.showsUnlocked(form.at().shuliangLockButton));
    EXPECT_EQ(form.amount().text(), u"600"_s) << "unlocking leaves the amount";
}

TEST(JYMaiMaiView, AnAccountChangeShowsBothLocksOffAndTheListsOpenOnTheirFirstRow)
{
    Form form("WT_BUY_LOCKPRICE=4\nWT_Buy_LOCKAMOUNT=3\n");
    form.logIn();
    form.at().jiaGeLockButton->click();
    form.at().shuliangLockButton->click();
    // The lists first open on the configured rows, 4 and 3.
    ASSERT_EQ(form.view.jiaGeLockPullDownListViewBuy()->getSeletedRow(), 4);
    ASSERT_EQ(form.view.shuliangLockPullDownListView()->getSeletedRow(), 3);
    EXPECT_TRUE(form.showsLocked(form.at().jiaGeLockButton));

    // After the reload both buttons show unlocked, and both lists open on row 0.
    form.view.reloadClearTradeDataWithType(JYMaiMaiView::ClearKindReload);

    EXPECT_TRUE(form.showsUnlocked(form.at().jiaGeLockButton));
    EXPECT_TRUE(form.showsUnlocked(form.at().shuliangLockButton));
    form.at().jiaGeLockButton->click();
    form.at().shuliangLockButton->click();
    EXPECT_EQ(form.view.jiaGeLockPullDownListViewBuy()->getSeletedRow(), 0);
    EXPECT_EQ(form.view.shuliangLockPullDownListView()->getSeletedRow(), 0);
    // Ask level 4, row 1, shows its number image instead of the lock image.
    EXPECT_EQ(form.view.jyWuDangView()->sellWuDangtableView()->cellAt(5 - 4)->dangWeiImageName(),
              u"JYThemes_White_WuDang_ImageView_SellNumber_BgPic4"_s)
        << "the panel marks no level";
}

// ---- Can-buy tip

TEST(JYMaiMaiView, AClickOnTheTipFillsTheAmountWithItsFigureUnlessTheAmountIsLocked)
{
    Form form;
    // The figure after the colon, 50, is what the click copies into the amount.
    form.at().tfTipCanBuySell->setText(u"可买(手):50"_s);
    NotificationSpy spy(NotificationCenter::sharedInstance(), {DidChange});

    form.at().tfTipCanBuySell->click();

    EXPECT_EQ(form.amount().text(), u"50"_s);
    // The click also moves focus to the amount field.
    EXPECT_EQ(form.focused(), &form.amount());
    ASSERT_EQ(spy.count(DidChange), 1);
    EXPECT_EQ(ControlTextNotifier::sender(spy.posts().front()), &form.amount());

    // With an amount lock, a click changes nothing and posts nothing, so the count stays at 1.
    form.view.setWTSystemLockAmount(1);
    form.at().tfTipCanBuySell->setText(u"可买(手):70"_s);
    form.at().tfTipCanBuySell->click();
    EXPECT_EQ(form.amount().text(), u"50"_s) << "a locked amount stays";
    EXPECT_EQ(spy.count(DidChange), 1);
}

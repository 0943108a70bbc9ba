/*
 * Tests the Hong Kong market container controller against recording list doubles, real chart views
 * and a fake data service that records every write. Each test builds a HongKongContainer, which
 * writes an endpoints property list into a temporary directory, constructs the controller over the
 * fixture's parts, captures title-block calls and shows the view. Tests then select records, click
 * buttons, emit or click links, or toggle the right column, and check service writes, chart state,
 * the tips label and geometry. linkRunsOf and plainTextOf parse the label's rich text through
 * QTextDocument, so checks compare what is rendered rather than raw HTML.
 */
#include "GUI_Layer/ViewController/GangGuContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/IndexTitleView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "GUI_Layer/ViewController/RightChartColumn.h"
#include "Platform/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PropertyList.h"
#include "Platform/UrlOpener.h"
#include "Public/CustomInfo.h"

#include "CandlestickColumnLeaving.h"
#include "FakeContainerParts.h"
#include "Fixtures.h"
#include "QStringPrinting.h"
#include "RecordingGangGuList.h"
#include "UrlOpenerCapture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString AllGangGu = u"AllGangGuTableViewController"_s;
const QString FeedbackHost = u"http://127.0.0.1:18611"_s;
// Full plain text expected from the tips label in a non-customised build; the customised build
// shows a shorter text with no link instead.
const QString LongTips = u"温馨提示：您所看到的港股数据延迟15min，实时的行情需要购买港股L2，若需要购买请反馈留言。"_s;
// Six-entry title record; selection tests expect it to reach the title block unchanged as the last
// entry of titles.
const QVariantList TencentTitle{u"腾讯控股"_s, u"00700"_s, 318.6, 1.2, 3.8, u"UHKM"_s};
// A well-formed selection record: code, market, list key, then the title record. The malformed
// cases in RecordsOfOtherListsOrMalformedOnesChangeNothing each break one of these four positions.
const QVariantList TencentRecord{u"00700"_s, u"UHKM"_s, u"GangGuStock"_s, TencentTitle};

// The container over Hong Kong list doubles and real charts on the fake data service, with
// its own customisation, feedback host and opener, loaded and shown offscreen.
struct HongKongContainer
{
    // customised selects which WrittenCustomisation is built, which decides whether the tips carry
    // a feedback link.
    explicit HongKongContainer(bool customised = false)
        : custom(customised)
    {
        // The property list holds only FeedbackHost, so the feedback link the controller builds
        // starts with that host.
        const QString path = dir.filePath(u"endpoints.plist"_s);
        PropertyList::write(QVariantMap{{u"FeedbackHost"_s, FeedbackHost}}, path);
        endpoints = Endpoints::load(path);
        // The controller gets pointers to center, parts, the customisation info, endpoints and the
        // opener, all members declared before it.
        controller = std::make_unique<GangGuContainerController>(nullptr, &center, &parts, custom.info.get(),
                                                                 &endpoints, &urls);
        // Before any selection, titles already holds one placeholder entry, as
        // LoadsOnAllHongKongStocksWithEmptyCharts checks.
        controller->setReloadFSTitleBlock([this](const QVariantList& title) { titles.append(QVariant(title)); });
        // Showing the view is what gives the first list its single appearance.
        controller->view()->show();
    }

    // Returns the recording double made for that class name, or null if none was made.
    RecordingGangGuList* list(const QString& className) const { return parts.gangGuList(className); }
    // qobject_cast yields null when the current table is not a recording double, which the tests
    // assert against.
    RecordingGangGuList* onShow() const { return qobject_cast<RecordingGangGuList*>(controller->currentTableVC()); }
    RightChartColumn& column() { return controller->rightColumn(); }
    // Reads "--" while no stock is shown, and " 日线 " plus the stock name after a valid selection.
    QString strip() { return column().indexTitleView()->indexNameAndStockTF()->text(); }
    // An ASSERT inside a helper only returns from the helper, so the calling test keeps running
    // after a failed select.
    void select(const QVariantList& record) { ASSERT_TRUE(list(AllGangGu)->select(record)); }

    NotificationCenter center;
    FakeContainerParts parts;
    WrittenCustomisation custom;
    QTemporaryDir dir;
    // Starts from an empty path and is replaced by the constructor once the property list has been
    // written.
    Endpoints endpoints = Endpoints::load(QString());
    UrlOpener urls;
    // Constructed from urls, so it must be declared after it; it records the URLs handed to the
    // opener.
    UrlOpenerCapture browser{urls};
    QVariantList titles;
    // Declared last so it is destroyed first, before the objects it was given pointers to.
    std::unique_ptr<GangGuContainerController> controller;
};

// The anchored run of a rich text, with its format.
struct LinkRun
{
    QString text;
    QTextCharFormat format;
};

// Each fragment whose character format is an anchor becomes one run. For example, "a<a
// href=x>bc</a>d" yields the single run "bc".
QList<LinkRun> linkRunsOf(const QString& richText)
{
    QTextDocument document;
    document.setHtml(richText);
    QList<LinkRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                runs.append({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

// Rendering to plain text turns entities such as &amp; back into the characters the user sees.
QString plainTextOf(const QString& richText)
{
    QTextDocument document;
    document.setHtml(richText);
    return document.toPlainText();
}

} // namespace

// A fresh container sits on tab 0 and shows only the all-stocks list. Its charts hold no code, so
// the service has received no writes.
TEST(GangGuContainerController, LoadsOnAllHongKongStocksWithEmptyCharts)
{
    HongKongContainer c;
    GangGuContainerController& hk = *c.controller;

    EXPECT_EQ(hk.gangGuTabbarController()->selectedIndex(), 0u);
    ASSERT_NE(c.onShow(), nullptr);
    EXPECT_EQ(c.onShow()->standsFor(), AllGangGu);
    EXPECT_EQ(c.onShow()->appearances, 1);
    // All three lists are made up front, though only one has appeared.
    EXPECT_EQ(c.parts.listsMade(), 3);
    EXPECT_TRUE(hk.quanBuGangGuBtn()->isSelected());
    EXPECT_FALSE(hk.gangGuZhuBanBtn()->isSelected());
    EXPECT_FALSE(hk.gangGuChuangYeBtn()->isSelected());
    EXPECT_EQ(hk.toolBarItems(), (QList<QWidget*>{hk.quanBuGangGuBtn(), hk.gangGuZhuBanBtn(), hk.gangGuChuangYeBtn()}));

    EXPECT_EQ(c.column().fenShiView()->instanceId(), QuoteInstanceIds::GangGuIntraday);
    EXPECT_EQ(c.column().kLineView()->instanceId(), QuoteInstanceIds::GangGuKLine);
    EXPECT_TRUE(c.column().kLineView()->disableKLineSettingBtn());
    EXPECT_TRUE(c.column().kLineView()->disableKLineIndexTitle());
    EXPECT_TRUE(c.column().indexTitleView()->newestIdentifierTF()->isHidden());
    EXPECT_EQ(c.strip(), u"--"_s);
    EXPECT_TRUE(c.parts.service.writes().isEmpty());
    // The placeholder title is five "-" strings.
    EXPECT_EQ(c.titles, QVariantList{QVariant(QVariantList(5, u"-"_s))});
}

// Every list class must hand a selection to the column through its own selection block, producing
// the same writes and chart state.
TEST(GangGuContainerController, EveryListHandsItsRowToTheColumnThroughItsSelectionBlock)
{
    for (const QString& className : GangGuContainerController::listClasses()) {
        HongKongContainer c;
        RecordingGangGuList* list = c.list(className);
        ASSERT_NE(list, nullptr) << className.toStdString();
        ASSERT_TRUE(list->seletedRowDidChangedBlock()) << className.toStdString();
        list->select(TencentRecord);

        // The order is checked: the delete-action write comes first, then the three chart
        // requests, then the add-action write, all for code 00700.
        EXPECT_EQ(c.parts.service.shortForms(),
                  (QStringList{u"id=10101&instance=20011&action=delete&codelist=00700"_s,
                               u"id=1&instance=484002&codelist=00700"_s, u"id=3&instance=242001&code=00700"_s,
                               u"id=5&instance=242002&code=00700"_s,
                               u"id=10131&instance=20010&action=add&codelist=00700"_s}))
            << className.toStdString();
        EXPECT_EQ(c.column().kLineView()->market(), u"UHKM"_s);
        EXPECT_EQ(c.strip(), u" 日线 腾讯控股"_s);
        EXPECT_EQ(c.titles.last().toList(), TencentTitle);
    }
}

TEST(GangGuContainerController, RecordsOfOtherListsOrMalformedOnesChangeNothing)
{
    // Each of these cases must be ignored entirely: an empty title, a title that is not a list, no
    // title at all, and a record keyed to another market's list.
    const struct {
        const char* what;
        QVariantList record;
    } cases[] = {
        {"empty title record", {u"00700"_s, u"UHKM"_s, u"GangGuStock"_s, QVariantList{}}},
        {"title record not an array", {u"00700"_s, u"UHKM"_s, u"GangGuStock"_s, u"腾讯控股"_s}},
        {"three entries", {u"00700"_s, u"UHKM"_s, u"GangGuStock"_s}},
        {"a US list's key", {u"AAPL"_s, u"UNQS"_s, u"MeiGuStock"_s, TencentTitle}},
    };
    for (const auto& each : cases) {
        HongKongContainer c;
        c.select(each.record);
        EXPECT_TRUE(c.parts.service.writes().isEmpty()) << each.what;
        EXPECT_TRUE(c.column().fenShiView()->stockCode().isEmpty()) << each.what;
        EXPECT_TRUE(c.column().kLineView()->stockCode().isEmpty()) << each.what;
        EXPECT_EQ(c.strip(), u"--"_s) << each.what;
        // The single entry is the placeholder delivered at load.
        EXPECT_EQ(c.titles.size(), 1) << each.what << ": only the placeholder";
    }
}

// The customised build uses plain text, so the label cannot contain a link.
TEST(GangGuContainerController, CustomisedBuildShowsTheShortTipsWithoutALink)
{
    HongKongContainer c(true);
    QLabel* tips = c.controller->tipsTextField();
    EXPECT_EQ(tips->text(), u"温馨提示：您所看到的港股数据延迟15min。"_s);
    EXPECT_EQ(tips->textFormat(), Qt::PlainText);
    EXPECT_EQ(tips->font().pixelSize(), 13);
}

TEST(GangGuContainerController, OtherBuildsLinkExactlyTheFeedbackWordsToTheFeedbackPage)
{
    HongKongContainer c;
    QLabel* tips = c.controller->tipsTextField();
    // The feedback address is the configured host followed by a fixed path.
    const QString feedback = FeedbackHost + u"/liuyan/new/wen"_s;
    EXPECT_EQ(tips->textFormat(), Qt::RichText);
    EXPECT_FALSE(tips->openExternalLinks()) << "links go through the opener";
    EXPECT_TRUE(tips->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_EQ(tips->font().pixelSize(), 13);
    // The plain text equals LongTips, so the markup adds only the anchor and no visible
    // characters.
    EXPECT_EQ(plainTextOf(tips->text()), LongTips);

    const QList<LinkRun> links = linkRunsOf(tips->text());
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first().text, u"反馈留言"_s);
    EXPECT_EQ(links.first().format.anchorHref(), feedback);
    EXPECT_EQ(links.first().format.foreground().color(), QColor(0, 0, 255));
    EXPECT_TRUE(links.first().format.fontUnderline());

    emit tips->linkActivated(links.first().format.anchorHref());
    // A foreign address arriving through the same signal must not be opened.
    emit tips->linkActivated(u"http://elsewhere.example/liuyan/new/wen"_s);
    EXPECT_EQ(c.browser.urls(), QList<QUrl>{QUrl(feedback)}) << "only the configured address is opened";
}

// A user's click on the words, not only the label's signal, reaches the opener; a click on the
// rest of the text opens nothing.
TEST(GangGuContainerController, ClickOnTheFeedbackWordsOpensTheFeedbackPage)
{
    HongKongContainer c;
    // Gives the label a real size so that clicks land on laid-out text.
    c.controller->view()->resize(1400, MarketContainerController::ContainerHeight);
    QLabel* tips = c.controller->tipsTextField();
    const int middle = tips->height() / 2;
    // Just inside the indent, at the first characters, which are not part of the link.
    QTest::mouseClick(tips, Qt::LeftButton, {}, QPoint(tips->indent() + 2, middle));
    ASSERT_TRUE(c.browser.urls().isEmpty()) << "the start of the text is no link";
    // Scans across the label in 6-pixel steps and stops at the first click that opens something,
    // so at most one URL is recorded.
    for (int x = 0; x < tips->width() && c.browser.urls().isEmpty(); x += 6)
        QTest::mouseClick(tips, Qt::LeftButton, {}, QPoint(x, middle));
    EXPECT_EQ(c.browser.urls(), QList<QUrl>{QUrl(FeedbackHost + u"/liuyan/new/wen"_s)});
}

// The link covers the four characters just before the last one. "12345" links "1234", "a<i>c。"
// links "<i>c", and the text must come back unchanged in plain text. The URL's & and quotes must
// also survive the href.
TEST(GangGuContainerController, HyperlinkEscapesTheTextAndTheAddress)
{
    const QUrl url(u"http://127.0.0.1/a?x=1&y=\"2\""_s);
    const struct {
        QString text;
        QString linked;
    } cases[] = {
        {u"<b>&</b>请反馈留言。"_s, u"反馈留言"_s},
        {u"a<i>c。"_s, u"<i>c"_s},
        {u"12345"_s, u"1234"_s},
    };
    for (const auto& each : cases) {
        const QString rich = GangGuContainerController::hyperlinkFromString(each.text, url);
        const std::string what = each.text.toStdString();
        EXPECT_EQ(plainTextOf(rich), each.text) << what;
        const QList<LinkRun> links = linkRunsOf(rich);
        ASSERT_EQ(links.size(), 1) << what;
        EXPECT_EQ(links.first().text, each.linked) << what;
        EXPECT_EQ(QUrl(links.first().format.anchorHref()), url) << what;
    }
    // "<ab>" has four characters and the empty string has none; both render back exactly with no
    // anchor.
    for (const QString& shortText : {u"<ab>"_s, QString()}) {
        const QString rich = GangGuContainerController::hyperlinkFromString(shortText, url);
        EXPECT_TRUE(linkRunsOf(rich).isEmpty()) << "fewer than five characters get no link";
        EXPECT_EQ(plainTextOf(rich), shortText);
    }
}

TEST(GangGuContainerController, TipsBarKeepsItsYellowInBothThemesWhileTheOtherViewsAreWhite)
{
    QVThemeManager& themes = QVThemeManager::sharedInstance();
    const quint64 before = themes.themeType();
    for (quint64 theme : {quint64(QVThemeManager::White), quint64(QVThemeManager::Black)}) {
        // The theme is restored right after construction, so a failed expectation cannot leave the
        // shared theme changed for later cases.
        themes.setThemeType(theme);
        HongKongContainer c;
        themes.setThemeType(before);
        GangGuContainerController& hk = *c.controller;
        EXPECT_EQ(hk.tipsView()->backgroundColor(), QColor(250, 208, 92)) << theme;
        // Only direct children are checked; every area except the tips bar must be white.
        for (QVBaseView* area : hk.view()->findChildren<QVBaseView*>(Qt::FindDirectChildrenOnly)) {
            if (area != hk.tipsView()) {
                EXPECT_EQ(area->backgroundColor(), QColor(255, 255, 255)) << theme;
            }
        }
        EXPECT_TRUE(hk.tipsView()->topBorder());
        EXPECT_EQ(hk.tipsView()->borderColor(), QColor(226, 233, 239));
        EXPECT_EQ(hk.topView()->borderColor(), QColor(226, 233, 239));
    }
}

// Hiding the column widens the list, menu bar and tips bar by the column's width and moves the
// column right by the same amount. A second toggle must restore every geometry.
TEST(GangGuContainerController, TwoTogglesRestoreListMenuBarTipsBarAndColumn)
{
    HongKongContainer c;
    GangGuContainerController& hk = *c.controller;
    const QList<QWidget*> widened{hk.viewForTable(), hk.topView(), hk.tipsView()};
    QList<QRect> before;
    for (QWidget* view : widened)
        before.append(view->geometry());
    const QRect rightBefore = hk.rightView()->geometry();
    const int width = rightBefore.width();
    ASSERT_GT(width, 0);
    EXPECT_EQ(hk.tipsView()->geometry().width(), hk.viewForTable()->width()) << "as wide as the list";

    hk.showAndHideRightView();
    for (int i = 0; i < widened.size(); ++i)
        EXPECT_EQ(widened.at(i)->geometry(), before.at(i).adjusted(0, 0, width, 0)) << i;
    EXPECT_EQ(hk.rightView()->geometry(), rightBefore.translated(width, 0));

    // Lets queued events run before the second toggle and again before the geometry is read.
    QCoreApplication::processEvents();
    hk.showAndHideRightView();
    QCoreApplication::processEvents();
    for (int i = 0; i < widened.size(); ++i)
        EXPECT_EQ(widened.at(i)->geometry(), before.at(i)) << i;
    EXPECT_EQ(hk.rightView()->geometry(), rightBefore);
}

TEST(GangGuContainerController, ButtonsShowTheirListsWhichThenTakeKeysAndRefreshes)
{
    const struct {
        QVButton* (GangGuContainerController::*button)();
        quint64 tab;
    } cases[] = {
        {&GangGuContainerController::gangGuZhuBanBtn, 1},
        {&GangGuContainerController::gangGuChuangYeBtn, 2},
        {&GangGuContainerController::quanBuGangGuBtn, 0},
    };
    HongKongContainer c;
    GangGuContainerController& hk = *c.controller;
    // Starting on the third tab makes the first case a real switch away from another list; the
    // last case returns to tab 0.
    hk.gangGuChuangYeBtn()->click();
    for (const auto& each : cases) {
        QVButton* button = (hk.*each.button)();
        button->click();
        EXPECT_EQ(hk.gangGuTabbarController()->selectedIndex(), each.tab);
        for (QWidget* item : hk.toolBarItems())
            EXPECT_EQ(static_cast<QVButton*>(item)->isSelected(), item == button) << each.tab;
        // The tab index doubles as the index into listClasses.
        RecordingGangGuList* shown = c.list(GangGuContainerController::listClasses().at(qsizetype(each.tab)));
        ASSERT_EQ(c.onShow(), shown) << each.tab;
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        hk.keyDownFromSuper(&down);
        hk.refreshAllModules();
        // Each list is a separate double, so each sees only the key and the refresh sent while it
        // was shown.
        EXPECT_EQ(shown->keys, QList<int>{Qt::Key_Down}) << each.tab;
        EXPECT_EQ(shown->refreshes, 1) << each.tab;
    }
}

TEST(GangGuContainerController, RefreshRequestsBothChartsOnlyOnceTheyHoldACode)
{
    HongKongContainer c;
    c.controller->refreshAllModules();
    // With no code in either chart, a refresh sends nothing.
    EXPECT_TRUE(c.parts.service.writes().isEmpty());

    c.select(TencentRecord);
    // Drops the writes made by the selection, so only the refresh's writes remain to check.
    c.parts.service.clearRecords();
    c.controller->refreshAllModules();
    const QStringList forms = c.parts.service.shortForms();
    EXPECT_TRUE(forms.contains(u"id=3&instance=242001&code=00700"_s));
    EXPECT_TRUE(forms.contains(u"id=1&instance=484002&codelist=00700"_s));
    EXPECT_TRUE(forms.contains(u"id=5&instance=242002&code=00700"_s));
}

TEST(GangGuContainerController, LeavingCancelsAndUnregistersEveryChartHoldingACode)
{
    HongKongContainer c;
    c.select(TencentRecord);
    // The shared helper checks that leaving the view cancels and unregisters the charts for market
    // UHKM and code 00700.
    expectLeavingTakesTheWaitingChartsOff(c.parts, c.column(), c.controller->view(), QuoteInstanceIds::GangGuIntraday,
                                          u"UHKM"_s, u"00700"_s);
}

TEST(GangGuContainerController, LeavingWithEmptyChartsSendsNothing)
{
    HongKongContainer c;
    // Hiding the view counts as leaving. The list disappears once, and the empty charts send
    // nothing.
    c.controller->view()->hide();
    EXPECT_TRUE(c.parts.service.writes().isEmpty());
    EXPECT_EQ(c.list(AllGangGu)->disappearances, 1);
}

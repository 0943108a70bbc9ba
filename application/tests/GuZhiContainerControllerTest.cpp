/*
 * Tests GuZhiContainerController through an IndexContainer fixture that builds it over
 * FakeContainerParts, whose recording index lists post on the shared centre and whose fake data
 * service records what the real charts write. The tests check which lists are made at load and on
 * button presses, and which list is uncovered and gets appearances, keys and refreshes. They also
 * check how a selected record points the intraday and K-line charts and the title strip at a code,
 * and that records from other lists or malformed ones change nothing. The reload-title block set
 * in the fixture collects every title the container reports.
 */
#include "GUI_Layer/ViewController/GuZhiContainerController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/Drawing/FenshiGraphView.h"
#include "GUI_Layer/Drawing/IndexTitleView.h"
#include "GUI_Layer/Drawing/KlineGraphView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "GUI_Layer/ViewController/RightChartColumn.h"
#include "Platform/InWindowHiding.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"

#include "CandlestickColumnLeaving.h"
#include "FakeContainerParts.h"
#include "Fixtures.h"
#include "QStringPrinting.h"
#include "RecordingIndexList.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Class names of the three lists, used to fetch a list from the parts and compared with the object
// names uncovered() returns.
const QString ZhongYaoZhiShuList = u"ZhongYaoZhiShuTableViewController"_s;
const QString HuShenZhiShuList = u"HuShenZhiShuTableViewController"_s;
const QString GuZhiQiHuoList = u"GuZhiQiHuoTableViewController"_s;

// A six-entry title record for the futures contract; it travels as the fourth entry of a posted
// record and is expected back unchanged from the title block.
const QVariantList FuturesTitle{u"IF1703"_s, u"IF1703"_s, 3350.2, 0.8, 26.6, u"CFFI"_s};

// The container over index-list doubles that post on its centre and real charts on the fake
// data service, loaded and shown offscreen at its layout's size.
struct IndexContainer
{
    // custom defaults to null; the flag tests pass a written customisation that may hide the
    // futures button.
    explicit IndexContainer(const CustomInfo* custom = nullptr)
        : parts(&center)
        , controller(nullptr, &center, &parts, custom)
    {
        // Set before the view is shown; the first entry collected is the five-dash placeholder the
        // load test expects.
        controller.setReloadFSTitleBlock([this](const QVariantList& title) { titles.append(QVariant(title)); });
        controller.view()->show();
    }

    RecordingIndexList* list(const QString& className) const
    {
        return qobject_cast<RecordingIndexList*>(parts.list(className));
    }
    RecordingIndexList* onShow() const { return qobject_cast<RecordingIndexList*>(controller.currentTableVC()); }
    // The list views in the list area that are not hidden.
    QStringList uncovered()
    {
        QStringList names;
        // Only direct children of the list area, so each list view counts once, with
        // InWindowHiding deciding whether it is covered.
        for (QWidget* each : controller.viewForTable()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!InWindowHiding::isHidden(each))
                names.append(each->objectName());
        return names;
    }
    RightChartColumn& column() { return controller.rightColumn(); }
    // The index title strip's text, "--" until a record is taken.
    QString strip() { return column().indexTitleView()->indexNameAndStockTF()->text(); }

    NotificationCenter center;
    FakeContainerParts parts;
    QVariantList titles;
    // Declared after center, parts and titles, so it is built after and destroyed before the
    // objects it points to.
    GuZhiContainerController controller;
};

} // namespace

TEST(GuZhiContainerController, LoadsOnTheImportantIndicesWithTheFuturesListBehind)
{
    IndexContainer c;
    GuZhiContainerController& gz = c.controller;

    // At load the important indices are shown and uncovered, the futures list is made and parented
    // in the list area but covered, and the Shanghai and Shenzhen list is not made: two lists in
    // all.
    EXPECT_EQ(c.onShow(), c.list(ZhongYaoZhiShuList));
    EXPECT_EQ(c.uncovered(), QStringList{ZhongYaoZhiShuList});
    ASSERT_NE(c.list(GuZhiQiHuoList), nullptr);
    EXPECT_EQ(c.list(GuZhiQiHuoList)->view()->parentWidget(), gz.viewForTable());
    EXPECT_EQ(c.list(HuShenZhiShuList), nullptr) << "made on the first press of its button";
    EXPECT_EQ(c.parts.listsMade(), 2);
    EXPECT_EQ(c.list(ZhongYaoZhiShuList)->view()->geometry(), gz.viewForTable()->rect());
    EXPECT_EQ(gz.toolBarItems(), (QList<QWidget*>{gz.zhongYaoZhiShuBtn(), gz.huShenZhiShuBtn(), gz.guZhiQiHuoBtn()}));
    EXPECT_TRUE(gz.zhongYaoZhiShuBtn()->isSelected());
    EXPECT_FALSE(gz.huShenZhiShuBtn()->isSelected());
    EXPECT_FALSE(gz.guZhiQiHuoBtn()->isSelected());
    EXPECT_TRUE(gz.topView()->topBorder());

    // The test expects instance ids 241 and 242 on the intraday and K-line charts; both start with
    // no code and the service has received no writes.
    EXPECT_EQ(c.column().fenShiView()->instanceId(), 241);
    EXPECT_EQ(c.column().kLineView()->instanceId(), 242);
    EXPECT_TRUE(c.column().kLineView()->disableKLineSettingBtn());
    EXPECT_TRUE(c.column().kLineView()->disableKLineIndexTitle());
    EXPECT_TRUE(c.column().fenShiView()->stockCode().isEmpty());
    EXPECT_TRUE(c.column().kLineView()->stockCode().isEmpty());
    EXPECT_TRUE(c.parts.service.writes().isEmpty());
    EXPECT_EQ(c.strip(), u"--"_s);
    // The placeholder title is five "-" strings.
    EXPECT_EQ(c.titles, QVariantList{QVariant(QVariantList(5, u"-"_s))});
}

TEST(GuZhiContainerController, FuturesButtonIsHiddenByTheFlagInEveryBuildWhileItsListStays)
{
    // The futures button is hidden only when HIDEGZQH is true, whether or not the build is
    // customised.
    const struct {
        const char* what;
        bool broker;
        QVariantMap flags;
        bool hidden;
    } cases[] = {
        {"not customised, key absent", false, {}, false},
        {"not customised, key YES", false, {{u"HIDEGZQH"_s, true}}, true},
        {"customised, key absent", true, {}, false},
        {"customised, key YES", true, {{u"HIDEGZQH"_s, true}}, true},
        {"customised, key NO", true, {{u"HIDEGZQH"_s, false}}, false},
    };
    for (const auto& each : cases) {
        const WrittenCustomisation custom(each.broker, each.flags);
        ASSERT_TRUE(custom.info);
        IndexContainer c(custom.info.get());
        GuZhiContainerController& gz = c.controller;
        QVButton* futures = gz.guZhiQiHuoBtn();

        EXPECT_EQ(futures->isHidden(), each.hidden) << each.what;
        EXPECT_EQ(gz.toolBarItems().contains(futures), !each.hidden) << each.what;
        EXPECT_EQ(gz.toolBarItems().size(), each.hidden ? 2 : 3) << each.what;
        EXPECT_EQ(futures->canBeSelected(), !each.hidden) << each.what << ": the menu style";
        EXPECT_TRUE(gz.huShenZhiShuBtn()->canBeSelected()) << each.what;
        // The button is forced selectable and selected, then the Shanghai and Shenzhen button is
        // pressed: a shown futures button loses its selection, a hidden one keeps it.
        futures->setCanBeSelected(true);
        futures->setIsSelected(true);
        gz.huShenZhiShuBtnClicked();
        EXPECT_EQ(futures->isSelected(), each.hidden) << each.what << ": the menu selection";

        // The futures list is made and parented in every case; equal appearances and
        // disappearances mean it is not running.
        ASSERT_NE(c.list(GuZhiQiHuoList), nullptr) << each.what;
        EXPECT_EQ(c.list(GuZhiQiHuoList)->view()->parentWidget(), gz.viewForTable()) << each.what;
        EXPECT_EQ(c.list(GuZhiQiHuoList)->appearances, c.list(GuZhiQiHuoList)->disappearances)
            << each.what << ": covered behind the others, it sends nothing";
    }
}

TEST(GuZhiContainerController, PressingTheButtonOfTheListOnShowAddsNothing)
{
    IndexContainer c;
    const QObjectList before = c.controller.viewForTable()->children();
    RecordingIndexList* shown = c.onShow();

    // Both the button's click and the handler called directly leave the list area's children, the
    // list on show and its single appearance unchanged, and make no third list.
    c.controller.zhongYaoZhiShuBtn()->click();
    c.controller.zhongYaoZhiShuBtnClicked();

    EXPECT_EQ(c.controller.viewForTable()->children(), before);
    EXPECT_EQ(c.onShow(), shown);
    EXPECT_EQ(c.uncovered(), QStringList{ZhongYaoZhiShuList});
    EXPECT_EQ(c.parts.listsMade(), 2);
    EXPECT_EQ(shown->appearances, 1);
    EXPECT_EQ(shown->disappearances, 0);
}

TEST(GuZhiContainerController, KeysAndRefreshesReachTheShanghaiShenzhenIndexListAfterItsButton)
{
    IndexContainer c;
    // The first press makes the Shanghai and Shenzhen list, uncovers it and moves the selection to
    // its button.
    c.controller.huShenZhiShuBtn()->click();

    RecordingIndexList* huShen = c.list(HuShenZhiShuList);
    ASSERT_NE(huShen, nullptr);
    EXPECT_EQ(c.onShow(), huShen);
    EXPECT_EQ(c.uncovered(), QStringList{HuShenZhiShuList});
    EXPECT_TRUE(c.controller.huShenZhiShuBtn()->isSelected());
    EXPECT_FALSE(c.controller.zhongYaoZhiShuBtn()->isSelected());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Keys and refreshes go only to the list on show; the other two record none.
    c.controller.keyDownFromSuper(&down);
    c.controller.refreshAllModules();
    EXPECT_EQ(huShen->keys, QList<int>{Qt::Key_Down});
    EXPECT_EQ(huShen->refreshes, 1);
    for (const QString& other : {ZhongYaoZhiShuList, GuZhiQiHuoList}) {
        EXPECT_TRUE(c.list(other)->keys.isEmpty()) << other.toStdString();
        EXPECT_EQ(c.list(other)->refreshes, 0) << other.toStdString();
    }

    c.controller.guZhiQiHuoBtn()->click();
    EXPECT_EQ(c.onShow(), c.list(GuZhiQiHuoList));
    EXPECT_EQ(c.uncovered(), QStringList{GuZhiQiHuoList});
    // Three because the earlier press made the Shanghai and Shenzhen list; the futures list
    // existed from load, so its press adds none.
    EXPECT_EQ(c.parts.listsMade(), 3);
}

// Switching covers lists, and a covered list is off screen: only the list on show runs, the
// container's leaving and coming back reach it alone, and a list shown again comes back.
TEST(GuZhiContainerController, OnlyTheListOnShowRuns)
{
    IndexContainer c;
    c.controller.huShenZhiShuBtnClicked();
    c.controller.zhongYaoZhiShuBtnClicked();
    // A list is running when it has one more appearance than disappearances, and stopped when the
    // two are equal.
    const auto onScreen = [&c](const QString& name) {
        const RecordingIndexList* list = c.list(name);
        return list->appearances == list->disappearances + 1;
    };
    const auto offScreen = [&c](const QString& name) {
        const RecordingIndexList* list = c.list(name);
        return list->appearances == list->disappearances;
    };
    EXPECT_TRUE(onScreen(ZhongYaoZhiShuList));
    EXPECT_TRUE(offScreen(HuShenZhiShuList));
    EXPECT_TRUE(offScreen(GuZhiQiHuoList));
    const int huShenAppearances = c.list(HuShenZhiShuList)->appearances;

    // Hiding the container stops the list on show; showing it again restarts only that list, so
    // the covered list's appearance count stays the same.
    c.controller.view()->hide();
    EXPECT_TRUE(offScreen(ZhongYaoZhiShuList));
    c.controller.view()->show();
    EXPECT_TRUE(onScreen(ZhongYaoZhiShuList));
    EXPECT_TRUE(offScreen(HuShenZhiShuList));
    EXPECT_EQ(c.list(HuShenZhiShuList)->appearances, huShenAppearances) << "a covered list stays off";
    EXPECT_EQ(c.uncovered(), QStringList{ZhongYaoZhiShuList}) << "the one on show stays on top";

    c.controller.huShenZhiShuBtnClicked();
    EXPECT_TRUE(onScreen(HuShenZhiShuList));
    EXPECT_TRUE(offScreen(ZhongYaoZhiShuList));
    EXPECT_EQ(c.uncovered(), QStringList{HuShenZhiShuList});
}

TEST(GuZhiContainerController, NullListChangesNothing)
{
    IndexContainer c;
    // A null list leaves the list on show and the uncovered view as they were.
    c.controller.showSelectedTableVC(nullptr);
    EXPECT_EQ(c.onShow(), c.list(ZhongYaoZhiShuList));
    EXPECT_EQ(c.uncovered(), QStringList{ZhongYaoZhiShuList});
}

TEST(GuZhiContainerController, FuturesRecordPointsBothChartsAtTheContract)
{
    IndexContainer c;
    RecordingIndexList* futures = c.list(GuZhiQiHuoList);
    // The futures list posts its own record for IF1703 on CFFI with FuturesTitle.
    ASSERT_TRUE(futures->select(futures->ownRecord(u"IF1703"_s, u"CFFI"_s, FuturesTitle)));

    // The writes the service receives, in order, with the contract's code in each, including
    // requests carrying the two chart instance ids.
    EXPECT_EQ(c.parts.service.shortForms(),
              (QStringList{u"id=10101&instance=20011&action=delete&codelist=IF1703"_s,
                           u"id=1&instance=482&codelist=IF1703"_s, u"id=3&instance=241&code=IF1703"_s,
                           u"id=5&instance=242&code=IF1703"_s,
                           u"id=10131&instance=20010&action=add&codelist=IF1703"_s}));
    // Both charts take the market CFFI, the K-line cycle type is 5 and the strip shows the cycle
    // and the code; the title block gets FuturesTitle back.
    EXPECT_EQ(c.column().fenShiView()->market(), u"CFFI"_s);
    EXPECT_EQ(c.column().kLineView()->market(), u"CFFI"_s);
    EXPECT_EQ(c.column().kLineView()->currentKLineCycleType(), 5u);
    EXPECT_EQ(c.strip(), u" 日线 IF1703"_s);
    EXPECT_EQ(c.titles.last().toList(), FuturesTitle);
}

TEST(GuZhiContainerController, EachIndexListsRecordIsTaken)
{
    // One fresh container per entry of lists(); pressing the Shanghai and Shenzhen button first
    // makes all three lists exist so list() finds each.
    for (int position = 0; position < GuZhiContainerController::lists().size(); ++position) {
        IndexContainer c;
        const QString className = GuZhiContainerController::lists().at(position).className;
        c.controller.huShenZhiShuBtnClicked();
        RecordingIndexList* list = c.list(className);
        ASSERT_NE(list, nullptr) << className.toStdString();
        // Each list's own record, here 000300 on USHI, points the intraday chart at the code and
        // titles the strip.
        ASSERT_TRUE(list->select(list->ownRecord(u"000300"_s, u"USHI"_s, {u"沪深300"_s})));
        EXPECT_TRUE(c.parts.service.shortForms().contains(u"id=3&instance=241&code=000300"_s)) << className.toStdString();
        EXPECT_EQ(c.strip(), u" 日线 沪深300"_s) << className.toStdString();
    }
}

// Sector lists post on the same notification with their own keys.
TEST(GuZhiContainerController, RecordsOfOtherListsOrMalformedOnesChangeNothing)
{
    const struct {
        const char* what;
        QVariant object;
    } cases[] = {
        {"a sector list's record", QVariantList{u"BK0001"_s, u"USHB"_s, u"QuanBuHangYeStock"_s, FuturesTitle}},
        {"a member list's record", QVariantList{u"600000"_s, u"USHA"_s, u"HangYeGeGuStock"_s, FuturesTitle}},
        {"an A-share list's record", QVariantList{u"600000"_s, u"USHA"_s, u"HuShenAGuStock"_s, FuturesTitle}},
        {"not an array", u"IF1703"_s},
        {"no object", QVariant()},
        {"three entries", QVariantList{u"IF1703"_s, u"CFFI"_s, u"GuZhiQiHuoStock"_s}},
        {"empty title record", QVariantList{u"IF1703"_s, u"CFFI"_s, u"GuZhiQiHuoStock"_s, QVariantList{}}},
        {"title record not an array", QVariantList{u"IF1703"_s, u"CFFI"_s, u"GuZhiQiHuoStock"_s, u"IF1703"_s}},
    };
    // Each case is posted directly on the centre: records tagged by other lists, objects that are
    // not arrays, arrays of three entries and records whose fourth entry is empty or not an array;
    // none writes, gives a chart a code or adds a title beyond the load placeholder.
    for (const auto& each : cases) {
        IndexContainer c;
        c.center.post(AppNotification::theSelectRowDidChangedNotification, each.object);
        EXPECT_TRUE(c.parts.service.writes().isEmpty()) << each.what;
        EXPECT_TRUE(c.column().fenShiView()->stockCode().isEmpty()) << each.what;
        EXPECT_TRUE(c.column().kLineView()->stockCode().isEmpty()) << each.what;
        EXPECT_EQ(c.strip(), u"--"_s) << each.what;
        EXPECT_EQ(c.titles.size(), 1) << each.what << ": only the placeholder";
    }
}

TEST(GuZhiContainerController, LeavingCancelsAndUnregistersEveryChartHoldingACode)
{
    IndexContainer c;
    RecordingIndexList* futures = c.list(GuZhiQiHuoList);
    futures->select(futures->ownRecord(u"IF1703"_s, u"CFFI"_s, FuturesTitle));
    // With IF1703 on CFFI in the charts, the shared helper checks what hiding the view sends for
    // them.
    expectLeavingTakesTheWaitingChartsOff(c.parts, c.column(), c.controller.view(), QuoteInstanceIds::GuZhiIntraday,
                                          u"CFFI"_s, u"IF1703"_s);
}

TEST(GuZhiContainerController, LeavingWithEmptyChartsSendsNothing)
{
    IndexContainer c;
    // Hiding before any record is taken sends nothing, as no chart holds a code.
    c.controller.view()->hide();
    EXPECT_TRUE(c.parts.service.writes().isEmpty());
}

/*
 * Tests the sector view controller against recording doubles of its two child lists: a sector list
 * on top and a member list below. SectorViewUnderTest builds one tab through a MakeView factory on
 * FakeContainerParts wired to its own NotificationCenter, loads the view, and casts both children
 * back to their recording types. Most tests act on the sector list, for example by choosing a row,
 * and then compare the ordered calls the member list recorded. One test builds the real lists and
 * counts the page requests written to the fake data service instead.
 */
#include "GUI_Layer/ViewController/BanKuaiReDianViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/ContainerPartsFactory.h"
#include "GUI_Layer/ViewController/DaPanFengXiangViewController.h"
#include "GUI_Layer/ViewController/GaiNianBanKuaiViewController.h"
#include "GUI_Layer/ViewController/HangYeBanKuaiViewController.h"
#include "GUI_Layer/ViewController/QuanBuBanKuaiViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HangYeGeGuTableController.h"
#include "Platform/NotificationCenter.h"

#include "FakeContainerParts.h"
#include "RecordingMemberList.h"
#include "RecordingSectorList.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Call = RecordingMemberList::Call;
using MakeView = std::function<std::unique_ptr<BanKuaiReDianViewController>(ContainerPartsFactory&, NotificationCenter*)>;

// Returns a factory that builds the given controller subclass with a null parent, so a test case
// can pick which tab to exercise.
template <typename View>
MakeView maker()
{
    return [](ContainerPartsFactory& parts, NotificationCenter* center) {
        return std::make_unique<View>(parts, nullptr, center);
    };
}

// A sector view over list doubles, loaded.
struct SectorViewUnderTest
{
    // Calling view() in the constructor builds both lists, so sectors() and members() are ready
    // before any test reads them.
    explicit SectorViewUnderTest(const MakeView& make = maker<QuanBuBanKuaiViewController>())
        : view(make(parts, &center))
    {
        view->view();
    }

    // qobject_cast returns nullptr when the controller built some other list type, which the first
    // test asserts against before using either pointer.
    RecordingSectorList* sectors() const { return qobject_cast<RecordingSectorList*>(view->quanBuHangYeTableVC()); }
    RecordingMemberList* members() const { return qobject_cast<RecordingMemberList*>(view->hangYeGeGuTableVC()); }

    // The declaration order is required: parts takes &center, and view is made from parts, so
    // center must be built first and view last.
    NotificationCenter center;
    FakeContainerParts parts{&center};
    std::unique_ptr<BanKuaiReDianViewController> view;
};

// The three calls one handed-over sector should produce on the member list, in this order.
QList<Call> handedSector(const QString& name, bool isDPFX, const QString& linkCode)
{
    return {{u"setBlockName"_s, name},
            {u"setIsDPFX"_s, isDPFX},
            {u"requestForHangYeGeGuWithLinkCode"_s, linkCode}};
}

// Each written text counts at most once, however often it contains the link code.
int linkedPageRequests(const FakeDataService& service, const QString& linkCode)
{
    int count = 0;
    for (const QString& text : service.writtenTexts())
        count += text.contains(u"linkcode="_s + linkCode) ? 1 : 0;
    return count;
}

} // namespace

TEST(BanKuaiReDianViewController, BuildsBothListsIntoTheirAreasAndIsTheSectorListsDelegate)
{
    SectorViewUnderTest s;
    ASSERT_NE(s.sectors(), nullptr);
    ASSERT_NE(s.members(), nullptr);
    EXPECT_EQ(s.sectors()->delegate(), s.view.get());
    EXPECT_EQ(s.sectors()->view()->parentWidget(), s.view->quanBuHangYeView());
    EXPECT_EQ(s.members()->view()->parentWidget(), s.view->hangYeGeGuView());
    EXPECT_EQ(s.sectors()->view()->size(), s.view->quanBuHangYeView()->size());
    EXPECT_EQ(s.members()->view()->size(), s.view->hangYeGeGuView()->size());
    EXPECT_LT(s.view->quanBuHangYeView()->geometry().bottom(), s.view->hangYeGeGuView()->geometry().top())
        << "the sectors above the members";
    // Merely building the view must not send any sector to the member list.
    EXPECT_TRUE(s.members()->calls.isEmpty());

    s.view->view()->show();
    s.view->view()->resize(900, 800);
    // After resizing to 900 by 800, the sector area keeps its fixed height and the member area
    // takes the remaining 800 - SectorAreaHeight.
    EXPECT_EQ(s.view->quanBuHangYeView()->geometry(), QRect(0, 0, 900, BanKuaiReDianViewController::SectorAreaHeight));
    EXPECT_EQ(s.view->hangYeGeGuView()->geometry(),
              QRect(0, BanKuaiReDianViewController::SectorAreaHeight, 900, 800 - BanKuaiReDianViewController::SectorAreaHeight))
        << "the members take a change of height; the areas never overlap";
}

TEST(BanKuaiReDianViewController, AChosenSectorReachesTheMemberListAsNameThenFlagThenLinkCode)
{
    SectorViewUnderTest s;
    // choose takes the link code first and the name second, but the member list receives the name
    // first.
    s.sectors()->choose(u"USHI880471"_s, u"银行"_s);
    EXPECT_EQ(s.members()->calls, handedSector(u"银行"_s, false, u"USHI880471"_s));
}

TEST(BanKuaiReDianViewController, EachTabNamesItsBlockAndOnlyTheMarketDirectionFlagsItsSectors)
{
    // One row per tab, giving the block and table IDs the sector list must carry and the flag each
    // chosen sector must carry.
    const struct {
        const char* tab;
        MakeView make;
        qint64 blockID;
        qint64 tableID;
        bool isDPFX;
    } cases[] = {
        {"all", maker<QuanBuBanKuaiViewController>(), 61478, 331, false},
        {"concept", maker<GaiNianBanKuaiViewController>(), 52830, 332, false},
        {"industry", maker<HangYeBanKuaiViewController>(), 52831, 333, false},
        {"market direction", maker<DaPanFengXiangViewController>(), 54152, 334, true},
    };
    // Each case builds a fresh view; two choices in a row must give two full triples in order.
    for (const auto& each : cases) {
        SectorViewUnderTest s(each.make);
        EXPECT_EQ(s.sectors()->blockID(), each.blockID) << each.tab;
        EXPECT_EQ(s.sectors()->tableID(), each.tableID) << each.tab;
        s.sectors()->choose(u"USHI880472"_s, u"证券"_s);
        s.sectors()->choose(u"USHI880473"_s, u"保险"_s);
        EXPECT_EQ(s.members()->calls, handedSector(u"证券"_s, each.isDPFX, u"USHI880472"_s)
                                          + handedSector(u"保险"_s, each.isDPFX, u"USHI880473"_s))
            << each.tab;
    }
}

TEST(BanKuaiReDianViewController, ACallWithoutASectorSendsEmptyTexts)
{
    SectorViewUnderTest s;
    // The direct call uses an empty map and the choice uses empty strings; both must forward empty
    // texts rather than skip the call.
    s.view->requestForHangYeGeGuWithLinkCode({}, false);
    s.sectors()->choose(u""_s, u""_s);
    EXPECT_EQ(s.members()->calls, handedSector(u""_s, false, u""_s) + handedSector(u""_s, false, u""_s))
        << "a nameless row without a key is no sector either";
}

// Over the real lists: the member list keeps its sector for an empty link code or the one it
// shows, so no new page is asked for and the members on screen stay.
TEST(BanKuaiReDianViewController, AnEmptyOrTheSameSectorAsksForNoNewMembers)
{
    NotificationCenter center;
    FakeContainerParts fakes(&center);
    // A real factory over the fakes' services, so the real sector and member lists are built.
    ContainerPartsFactory parts(QVTableServices{.dataService = &fakes.service, .timers = &fakes.timers,
                                                .notifications = &center, .selfStocks = &fakes.selfStock});
    QuanBuBanKuaiViewController view(parts, nullptr, &center);
    view.view()->show();
    HangYeGeGuTableController* members = view.hangYeGeGuTableVC();
    const QString bank = u"USHI880471"_s;

    view.requestForHangYeGeGuWithLinkCode({{u"linkCode"_s, bank}, {u"name"_s, u"银行"_s}}, false);
    ASSERT_EQ(linkedPageRequests(fakes.service, bank), 1);
    // Snapshot of the writes after the first request; the next two requests must add none.
    const qsizetype writes = fakes.service.writes().size();

    view.requestForHangYeGeGuWithLinkCode({}, false);
    EXPECT_EQ(fakes.service.writes().size(), writes) << "an empty link code";
    EXPECT_EQ(members->linkCode(), bank);

    view.requestForHangYeGeGuWithLinkCode({{u"linkCode"_s, bank}, {u"name"_s, u"银行业"_s}}, false);
    EXPECT_EQ(fakes.service.writes().size(), writes) << "the sector shown";
    // A repeated link code skips the page request, but a changed name is still applied.
    EXPECT_EQ(members->blockName(), u"银行业"_s) << "the name still goes on";
    EXPECT_EQ(members->linkCode(), bank);
}

TEST(BanKuaiReDianViewController, KeysGoToTheMemberListOnlyWhileOneOfItsRowsIsSelected)
{
    for (const bool memberFocus : {false, true}) {
        SectorViewUnderTest s;
        // The focus flag decides whether the member list claims the key.
        s.members()->focus = memberFocus;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        s.view->keyDownFromSuper(&enter);
        // A null event must be dropped, so each list records at most the one Return key.
        s.view->keyDownFromSuper(nullptr);
        EXPECT_EQ(s.members()->keys, memberFocus ? QList<int>{Qt::Key_Return} : QList<int>{}) << memberFocus;
        EXPECT_EQ(s.sectors()->keys, memberFocus ? QList<int>{} : QList<int>{Qt::Key_Return}) << memberFocus;
    }
}

TEST(BanKuaiReDianViewController, RefreshReachesBothLists)
{
    SectorViewUnderTest s;
    s.view->refreshAllModules();
    EXPECT_EQ(s.sectors()->refreshes, 1);
    // One refresh call must reach each list exactly once.
    EXPECT_EQ(s.members()->refreshes, 1);
}

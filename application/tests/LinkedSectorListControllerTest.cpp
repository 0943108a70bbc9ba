/*
 * Tests the linked-sector quote lists, both the industry list and the block list, on how they look
 * up a sector's block id. Each test builds a QuoteListFixture, drives the list's look-ups and
 * injects replies or failures into the fake data service. It then checks the written request
 * texts, the block id taken, whether the page was requested again or emptied, and the title. The
 * look-ups only go out after a link code or block name is set, and a reply is only read after its
 * look-up was sent.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/BanKuaiGeGuTableController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HangYeGeGuTableController.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "Platform/Gb18030Codec.h"

#include "QuoteListFixture.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QString Sector = u"USHI880301"_s;

// Opens the list on a sector by the list's own entry point; each list class has a specialisation
// below.
template <class List>
void showSector(QuoteListFixture<List>& f, const QString& linkCode);

template <>
void showSector(QuoteListFixture<HangYeGeGuTableController>& f, const QString& linkCode)
{
    f.list.requestForHangYeGeGuWithLinkCode(linkCode);
}

template <>
void showSector(QuoteListFixture<BanKuaiGeGuTableController>& f, const QString& linkCode)
{
    // The block list's entry point also takes a block name, so the one already set is passed back
    // unchanged.
    f.list.requestForBanKuaiGeGuWithLinkCode(linkCode, f.list.blockName());
}

// Keeps only the look-up writes, those starting with "id=102&", so page and subscription writes
// made by show() and serve() don't count.
QList<FakeDataServiceWrite> lookUps(const FakeDataService& service)
{
    QList<FakeDataServiceWrite> writes;
    for (const FakeDataServiceWrite& write : service.writes()) {
        if (write.text.startsWith(u"id=102&"_s))
            writes.append(write);
    }
    return writes;
}

// Sends both look-ups of a list and checks their texts, instances and receiver.
template <class List>
void expectLookUps(long byCode)
{
    QuoteListFixture<List> f;
    f.list.setLinkCode(Sector);
    f.list.setBlockName(u"银行"_s);
    // A null receiver must send nothing, checked on the next line before any real look-up.
    f.list.requestForBlockId(nullptr);
    f.list.requestForBlockIdFromName(nullptr);
    EXPECT_TRUE(lookUps(f.service).isEmpty());

    f.list.requestForBlockId(&f.list);
    // Each look-up moves the list to its own instance: by code to byCode, then by name to 9091, so
    // the second reply would be read under 9091.
    EXPECT_EQ(f.list.instanceId(), byCode);
    f.list.requestForBlockIdFromName(&f.list);
    EXPECT_EQ(f.list.instanceId(), 9091);
    const QList<FakeDataServiceWrite> writes = lookUps(f.service);
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0].text, u"id=102&instance=%1&zipversion=3&funcid=5&code=880301&market=USHI"_s.arg(byCode));
    EXPECT_EQ(writes[0].instance, byCode);
    EXPECT_EQ(writes[1].text, u"id=102&instance=9091&zipversion=3&funcid=4&blockname=银行"_s);
    EXPECT_EQ(writes[1].instance, 9091);
    for (const FakeDataServiceWrite& write : writes) {
        EXPECT_EQ(write.delegate, &f.list);
        EXPECT_DOUBLE_EQ(write.timeoutSeconds, 10.0);
    }
}

// Expected block ids per list for one reply text; isDPFX only affects the industry list.
struct ReplyCase
{
    bool isDPFX;
    QString text;
    qint32 hangYeGeGu;
    qint32 banKuaiGeGu;
};

// The block id a look-up reply gives a list, and whether it asked for the page or emptied it.
template <class List>
void expectReply(const ReplyCase& c, qint32 expected)
{
    QuoteListFixture<List> f;
    // Only the industry list has the isDPFX switch; the block list ignores the field.
    if constexpr (std::is_same_v<List, HangYeGeGuTableController>)
        f.list.setIsDPFX(c.isDPFX);
    f.list.setBlockName(u"银行"_s);
    f.show();
    showSector(f, Sector);
    f.serve(listRows(3), 3);
    f.list.requestForBlockId(&f.list);
    // Page requests made so far, so the check below can tell whether the reply asked for the page
    // once more.
    const int pages = f.requestCount(7);
    // The reply arrives as GB18030 bytes under the list's current look-up instance.
    f.service.injectText(f.list.instanceId(), Gb18030Codec::encode(c.text));
    EXPECT_EQ(f.list.blockID(), expected);
    if (expected != 0) {
        EXPECT_EQ(f.requestCount(7), pages + 1);
        EXPECT_EQ(f.lastRequest(7).value(u"linkcode"_s), Sector);
        EXPECT_EQ(f.list.page().size(), 3);
    } else {
        EXPECT_EQ(f.requestCount(7), pages);
        EXPECT_TRUE(f.list.page().isEmpty());
        EXPECT_EQ(f.list.allCodesNum(), 0u);
    }
}
}

TEST(LinkedSectorListController, LookUpsGoOutUnderTheListsFixedInstances)
{
    expectLookUps<HangYeGeGuTableController>(9090);
    expectLookUps<BanKuaiGeGuTableController>(90901);
    // binary_search needs QuoteInstanceIds::Fixed to be sorted; each of the three ids used by the
    // look-ups must be in it.
    for (long id : {9090L, 9091L, 90901L})
        EXPECT_TRUE(std::binary_search(QuoteInstanceIds::Fixed.begin(), QuoteInstanceIds::Fixed.end(), id)) << id;
}

TEST(LinkedSectorListController, AValueThatCouldSplitTheRequestIsNeverSent)
{
    QuoteListFixture<HangYeGeGuTableController> f;
    f.show();
    // Names with '&', '=', a space or markup, or empty ones, are refused rather than sent, as are
    // the link codes below.
    for (const QString& name : {u"A&B"_s, u"a=b"_s, u"银 行"_s, u"<b>x</b>&id=1"_s, u""_s}) {
        SCOPED_TRACE(name.toStdString());
        f.list.setBlockName(name);
        f.list.requestForBlockIdFromName(&f.list);
    }
    for (const QString& linkCode : {u"USHA60&000"_s, u"USHA"_s, u""_s, u"US=A600000"_s}) {
        SCOPED_TRACE(linkCode.toStdString());
        f.list.setLinkCode(linkCode);
        f.list.requestForBlockId(&f.list);
    }
    EXPECT_TRUE(lookUps(f.service).isEmpty());
    EXPECT_EQ(f.list.instanceId(), 0);

    // The title still shows such a name as it is.
    f.list.setBlockName(u"A&B<b>x</b>"_s);
    f.list.setTitleViewTextField();
    QTextDocument document;
    document.setHtml(f.list.geGuTextField()->text());
    // The title is HTML, so reading it back as plain text shows the name's '&' and tags kept as
    // literal text.
    EXPECT_EQ(document.toPlainText(), u"A&B<b>x</b>板块个股共有 0 只。"_s);
}

TEST(LinkedSectorListController, ARepliedBlockIdRequestsThePageAndZeroEmptiesTheList)
{
    // Worked cases: "1a2b,x" reads the hex part before the comma, 0x1a2b = 6699; without isDPFX
    // the industry list takes "123" as 0, with it as decimal 123. "ffffffff1,x" keeps the low 32
    // bits 0xfffffff1, which is -15 as qint32, and "99999999999" clamps to 2147483647. Three
    // parts, a non-hex part or an empty text give 0.
    const ReplyCase cases[] = {
        {false, u"1a2b,x"_s, 6699, 6699},
        {false, u"1A2B,银行板块"_s, 6699, 6699},
        {false, u"123"_s, 0, 123},
        {true, u"123"_s, 123, 123},
        {true, u"1a2b,x"_s, 0, 6699},
        {false, u"板块,名"_s, 0, 0},
        {false, u"a,b,c"_s, 0, 0},
        {false, u"ffffffff1,x"_s, -15, -15},
        {true, u"99999999999"_s, 2147483647, 2147483647},
        {false, u""_s, 0, 0},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isDPFX << " " << c.text.toStdString());
        expectReply<HangYeGeGuTableController>(c, c.hangYeGeGu);
        expectReply<BanKuaiGeGuTableController>(c, c.banKuaiGeGu);
    }
}

TEST(LinkedSectorListController, AFailureEmptiesTheListOnlyForTheLastLookUp)
{
    QuoteListFixture<HangYeGeGuTableController> f;
    f.list.setBlockName(u"银行"_s);
    f.show();
    f.list.requestForHangYeGeGuWithLinkCode(Sector);
    f.serve(listRows(3), 3);
    f.list.requestForBlockId(&f.list);
    f.list.requestForBlockIdFromName(&f.list);
    // The failure of the earlier by-code look-up (9090) is ignored because the by-name one (9091)
    // came later; only that one's failure empties the page.
    f.service.injectFailure(9090);
    EXPECT_EQ(f.list.page().size(), 3);
    f.service.injectFailure(9091);
    EXPECT_TRUE(f.list.page().isEmpty());
    EXPECT_EQ(f.list.allCodesNum(), 0u);
    QTextDocument document;
    document.setHtml(f.list.geGuTextField()->text());
    EXPECT_EQ(document.toPlainText(), u"银行板块个股共有 0 只。"_s);
}

TEST(LinkedSectorListController, AReplyThatIsNotTextIsIgnored)
{
    QuoteListFixture<BanKuaiGeGuTableController> f;
    f.show();
    f.list.requestForBanKuaiGeGuWithLinkCode(Sector, u"银行"_s);
    f.serve(listRows(2), 2);
    f.list.setBlockID(77);
    f.list.requestForBlockId(&f.list);
    const int pages = f.requestCount(7);
    // A record reply under the block list's look-up instance leaves the block id at 77 and
    // requests no page.
    f.service.injectRecords(90901, listRows(1));
    EXPECT_EQ(f.list.blockID(), 77);
    EXPECT_EQ(f.requestCount(7), pages);
    EXPECT_EQ(f.list.page().size(), 2);
}

TEST(LinkedSectorListController, ALateReplyNeverReachesADestroyedList)
{
    FakeDataService service;
    SubscribeDataPool pool{&service};
    FakeTimerFactory timers;
    NotificationCenter center;
    RecordingSelfStock selfStocks;
    auto list = std::make_unique<HangYeGeGuTableController>(QVTableServices{&service, &pool, &timers, &center, &selfStocks});
    list->view();
    list->setLinkCode(Sector);
    list->requestForBlockId(list.get());
    EXPECT_TRUE(service.mapTable().contains(9090));
    // Destroying the list takes its instance out of the service's map, so the later reply finds no
    // receiver and adds no writes beyond the single look-up.
    list.reset();
    EXPECT_FALSE(service.mapTable().contains(9090));
    service.injectText(9090, "1a2b,x");
    EXPECT_EQ(service.writes().size(), 1);
}

TEST(LinkedSectorListController, ReadsHexadecimalAndDecimalBlockIds)
{
    EXPECT_EQ(LinkedSectorListController::readHex(u"1a2b"), 0x1a2bu);
    // readHex stops at the first non-hex character, gives 0 when the text starts with one, and
    // keeps only the last eight hex digits of a longer run.
    EXPECT_EQ(LinkedSectorListController::readHex(u"FFz1"), 0xffu);
    EXPECT_EQ(LinkedSectorListController::readHex(u"x12"), 0u);
    EXPECT_EQ(LinkedSectorListController::readHex(u"123456789"), 0x23456789u);
    // readDecimal skips surrounding whitespace, stops at trailing junk, clamps out-of-range values
    // to the qint32 limits and gives 0 for no digits.
    EXPECT_EQ(LinkedSectorListController::readDecimal(u" 123\r\n"), 123);
    EXPECT_EQ(LinkedSectorListController::readDecimal(u"-42x"), -42);
    EXPECT_EQ(LinkedSectorListController::readDecimal(u"-99999999999"), std::numeric_limits<qint32>::min());
    EXPECT_EQ(LinkedSectorListController::readDecimal(u"abc"), 0);
}

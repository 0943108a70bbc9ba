// The broker list over the real public trade module: brokers and servers of a server.ini the
// tests write, lookups, writes, connect modes and the removal of stale brokers.
#include "Trade/servercfgManager.h"

#include "BrokerListFixture.h"
#include "FileBytes.h"
#include "LogCapture.h"
#include "QStringPrinting.h"

#include "Platform/Gb18030Codec.h"

#include <gtest/gtest.h>

namespace {

// Only ids, version and name: the broker items' strings are not looked at.
AddQsBrokerItemModel listedItem(const QString& qsid, const QString& yybrid, const QString& version, const QString& name)
{
    // The first callable maps any key to an empty text and the second gives "65537"; each item
    // then carries qsid, yybrid, version and name, plus an authmode of "1".
    AddQsBrokerItemModel item({[](const QString&) { return QString(""); }, [] { return QStringLiteral("65537"); }});
    item.setDataSource({{"qsid", qsid}, {"yybrid", yybrid}, {"wt_version", version}, {"qs_name", name}, {"authmode", "1"}});
    return item;
}

} // namespace

TEST(servercfgManager, TheNewConnectModeFollowsTheLargestIndex)
{
    BrokerListFixture world(QStringLiteral("BrokerModes"));
    ASSERT_TRUE(world.writeServerList("[server_list]\n"));
    EXPECT_TRUE(world.manager->getBrokerNameListArray().isEmpty());
    // With no broker listed the new mode is 65537, the first one handed out.
    EXPECT_EQ(world.manager->getNewConnectMode(), QString("65537"));

    ASSERT_TRUE(world.writeServerList("[server_list]\nA=1_1_1_1__,65537,A\nB=2_2_2_2__,131073,B\nC=3_3_3_3__,65538,C\n"));
    // The last assertion shows the index is the upper 16 bits of a mode, so 65537, 131073 and
    // 65538 have indices 1, 2 and 1. The largest is 2, and the new mode is index 3 with low part
    // 1, which is 196609.
    EXPECT_EQ(world.manager->getNewConnectMode(), QString("196609"));
    // The index is not masked down to a smaller range: the full upper 16 bits come back as 0xFFFF.
    EXPECT_EQ(servercfgManager::getIndexByConnectMode(0xFFFF0001u), 0xFFFFu);
}

TEST(servercfgManager, TheTypeDataFillsSixItems)
{
    BrokerListFixture world(QStringLiteral("BrokerItems"));
    ASSERT_TRUE(world.writeServerList("[server_list]\n"
                                      "Short=1_2,65537,Short\n"
                                      "Long=1_2_3_4_5_6_7_8,131073,Long\n"
                                      "Bare=,196609,Bare\n"));
    // The name list keeps the file's order. A broker with empty type data is still listed.
    ASSERT_EQ(world.manager->getBrokerNameListArray(), (QStringList{"Short", "Long", "Bare"}));

    const QList<serverListDataModel>& brokers = world.manager->arrBrokerList();
    // The type data is split on underscores into qsid, yybrid, yybid, version, auth type and
    // account type, in that order. "1_2" fills only the first two, so every later field reads as
    // empty text.
    EXPECT_EQ(brokers[0].strYybrid(), QString("2"));
    for (const QString& missing : {brokers[0].strYybid(), brokers[0].strVersion(), brokers[0].strAuthType(),
                                   brokers[0].strAccountType(), brokers[2].strQsid()})
        EXPECT_EQ(missing, QString(""));
    EXPECT_EQ(brokers[1].strVersion(), QString("4"));
    EXPECT_EQ(world.manager->getAuthTypeByName("Long"), QString("5"));
    EXPECT_EQ(world.manager->getAccountTypeByName("Long"), QString("6")) << "items after the sixth are ignored";
    EXPECT_EQ(world.manager->getYybidByName("Long"), QString("3"));
    // The pair comes back as qsid and yybrid joined by a hyphen.
    EXPECT_EQ(world.manager->getQsidAndYybridByName("Long"), QString("1-2"));
    // The broker id is the connect mode after the first comma, and it is read even when the type
    // data is empty.
    EXPECT_EQ(world.manager->getBrokerIdByName("Bare"), QString("196609"));
}

TEST(servercfgManager, LookupsTakeTheFirstBrokerOfAnExactName)
{
    BrokerListFixture world(QStringLiteral("BrokerLookups"));
    ASSERT_TRUE(world.writeServerList("[server_list]\n"
                                      "Twin=1_2_3_4__,65537,Twin\n"
                                      "Twin=5_6_7_8__,131073,Twin\n"
                                      "NULL=5_6_7_8__,196609,NULL\n"
                                      "twin=9_9_9_9__,262145,twin\n"));
    // Duplicate names stay in the name list, and "NULL" is listed like any other name.
    ASSERT_EQ(world.manager->getBrokerNameListArray(), (QStringList{"Twin", "Twin", "NULL", "twin"}));
    // Of the two "Twin" lines only the first is used: its mode is 65537, not 131073.
    EXPECT_EQ(world.manager->getBrokerIdByName("Twin"), QString("65537"));
    EXPECT_EQ(world.manager->getQsidByName("Twin"), QString("1"));
    // Matching is case-sensitive, so "twin" finds its own line and not the first "Twin".
    EXPECT_EQ(world.manager->getQsidByName("twin"), QString("9"));
    // Lookups of a null or empty name, a listed "NULL", a prefix, or a name with a trailing space
    // all give empty text. The name is neither trimmed nor matched in part.
    for (const QString& noName : {QString(), QString(""), QString("NULL"), QString("NUL"), QString("Twin ")}) {
        EXPECT_EQ(world.manager->getQsidByName(noName), QString("")) << noName.toStdString();
        EXPECT_EQ(world.manager->getQsidAndYybridByName(noName), QString("")) << noName.toStdString();
    }
}

TEST(servercfgManager, TheSimulatedBrokerIsNoNameButIsHandedOver)
{
    BrokerListFixture world(QStringLiteral("BrokerMoni"));
    ASSERT_TRUE(world.writeServerList("[server_list]\nAlpha=9_1_1_1__,65537,Alpha\nMoni=356_48_7_1__,131073,Moni\n"));
    // The simulated entry is held out of the name list even though it is written under
    // [server_list].
    EXPECT_EQ(world.manager->getBrokerNameListArray(), QStringList{"Alpha"});

    QList<QStringList> handed;
    world.manager->getMoniServerInfoWithSucceedBlock(
        [&](const QString& name, const QString& mode, const QString& yybid) { handed.append({name, mode, yybid}); });
    // The block gets each simulated entry's name, connect mode and yybid (the third type field,
    // 7).
    EXPECT_EQ(handed, (QList<QStringList>{{"Moni", "131073", "7"}}));
    EXPECT_EQ(world.client.requested(), 0) << "a listed simulated broker needs no request";
}

TEST(servercfgManager, AMoniBlockThatReReadsTheListGetsEverySimulatedBrokerAsItWas)
{
    BrokerListFixture world(QStringLiteral("BrokerMoniReRead"));
    ASSERT_TRUE(world.writeServerList("[server_list]\nMoni=356_48_7_1__,131073,Moni\nMoni2=356_49_8_1__,196609,Moni2\n"));
    QList<QStringList> handed;
    world.manager->getMoniServerInfoWithSucceedBlock([&](const QString& name, const QString& mode, const QString& yybid) {
        handed.append({name, mode, yybid});
        // The block rewrites server.ini with no simulated entry at all while the calls are still
        // running.
        world.writeServerList("[server_list]\nAlpha=9_1_1_1__,65537,Alpha\nBeta=8_1_1_1__,131073,Beta\n");
    });
    // Both entries still arrive as first read, so the list handed to the block is collected before
    // the first call and is not re-read between calls.
    EXPECT_EQ(handed, (QList<QStringList>{{"Moni", "131073", "7"}, {"Moni2", "196609", "8"}}));
}

// A pair of ids compared as one text would take qsid "12" with yybrid "3" for qsid "1" with
// yybrid "23".
TEST(servercfgManager, ABrokerIsKnownByItsTwoIdsFieldByField)
{
    BrokerListFixture world(QStringLiteral("BrokerPairs"));
    ASSERT_TRUE(world.writeServerList("[server_list]\nTwelve=12_3_0_1__,65537,Twelve\n"));
    // The result is false for a pair already listed and true for one that is not.
    EXPECT_FALSE(world.manager->isBrokerAddWithQsid("12", "3"));
    // "1" with "23" is not taken for the listed "12" with "3".
    EXPECT_TRUE(world.manager->isBrokerAddWithQsid("1", "23"));
    // "123" with an empty yybrid is not taken for it either.
    EXPECT_TRUE(world.manager->isBrokerAddWithQsid("123", ""));
}

TEST(servercfgManager, ALocalBrokerStaysOnlyWhileItsIdsVersionAndNameAreListed)
{
    BrokerListFixture world(QStringLiteral("BrokerStale"));
    ASSERT_TRUE(world.writeServerList("[server_list]\n"
                                      "Kept=12_3_0_4__,65537,Kept\n"
                                      "Shifted=1_23_0_4__,131073,Shifted\n"
                                      "Renamed=5_6_0_7__,196609,Renamed\n"
                                      "Versioned=8_9_0_1__,262145,Versioned\n"
                                      "Gone=2_2_0_2__,327681,Gone\n"));
    // A local broker is kept only if one item matches it in qsid, yybrid, version and name.
    // "Shifted" has other ids, "Renamed" another name, "Versioned" another yybrid and version, and
    // "Gone" has no item at all.
    world.manager->deleteBrokerDeleteWith({listedItem("12", "3", "4", "Kept"),
                                           listedItem("12", "3", "4", "Shifted"),
                                           listedItem("5", "6", "7", "Renamed Now"),
                                           listedItem("8", "91", "", "Versioned")});
    EXPECT_EQ(world.manager->getBrokerNameListArray(), QStringList{"Kept"});

    // With no items, every local broker counts as stale.
    world.manager->deleteBrokerDeleteWith({});
    EXPECT_TRUE(world.manager->getBrokerNameListArray().isEmpty()) << "an empty list keeps nothing";
}

TEST(servercfgManager, ServersFollowTheNetworkProvidersFilter)
{
    BrokerListFixture world(QStringLiteral("BrokerIsp"));
    ASSERT_TRUE(world.writeServerList("[server_list]\nAlpha=9_1_1_1__,65537,Alpha\n"
                                      "[Alpha]\nDX-main=127.0.0.1:8002\nLT-main=127.0.0.1:8003\nDX-backup=127.0.0.1:8004\n"));
    // Servers are the keys of the section named after the broker, in file order.
    EXPECT_EQ(world.manager->getServerListByBroker("Alpha"), (QStringList{"DX-main", "LT-main", "DX-backup"}))
        << "the bundled provider filters nothing";
    // An unlisted broker and an empty name both give no servers.
    EXPECT_TRUE(world.manager->getServerListByBroker("Beta").isEmpty());
    EXPECT_TRUE(world.manager->getServerListByBroker("").isEmpty());

    ASSERT_TRUE(world.home.writeSystemFile(QStringLiteral("config/trade/communal/commu.ini"),
                                           "[isp]\n1=1,default\n2=2,telecom,DX\n[system]\ncur_isp=2\n"));
    servercfgManager::Collaborators onTelecom = world.collaborators();
    // A fresh module is loaded after commu.ini is written, and a second manager is built over it;
    // world.manager keeps its earlier module.
    onTelecom.module = world.home.loadModule();
    ASSERT_NE(onTelecom.module, nullptr);
    const servercfgManager filtered(onTelecom);
    // With cur_isp=2 pointing at the entry ending in DX, only the DX servers remain and LT-main is
    // dropped.
    EXPECT_EQ(filtered.getServerListByBroker("Alpha"), (QStringList{"DX-main", "DX-backup"}));
}

TEST(servercfgManager, WrittenBrokersAndServersAreReadBackAndEmptyValuesDelete)
{
    BrokerListFixture world(QStringLiteral("BrokerWrites"));
    ASSERT_TRUE(world.writeServerList("[server_list]\n"));
    servercfgManager& brokers = *world.manager;
    const QString name = QStringLiteral("演示证券");

    // The value is type data, connect mode and name joined by commas. Non-ASCII fields and '|' and
    // '-' are accepted.
    ASSERT_TRUE(brokers.setAddBrokerName(name, "9188_1_2_3_交易密码|_Z-资金账号|,65537," + name));
    ASSERT_TRUE(brokers.setAddServerStationListName("主站", "127.0.0.1:8002", name));
    ASSERT_TRUE(brokers.setAddServerStationListName("备站", "127.0.0.1:8003", name));
    EXPECT_EQ(brokers.getBrokerNameListArray(), QStringList{name});
    EXPECT_EQ(brokers.getBrokerIdByName(name), QString("65537"));
    EXPECT_EQ(brokers.getAuthTypeByName(name), QString("交易密码|"));
    EXPECT_EQ(brokers.getServerListByBroker(name), (QStringList{"主站", "备站"}));
    const QByteArray onDisk = readBytes(world.home.brokerFolder() + "server.ini");
    // The file on disk is encoded as GB18030, so the expected bytes are encoded the same way
    // before searching.
    EXPECT_TRUE(onDisk.contains(Gb18030Codec::encode(name + "=9188_1_2_3_"))) << onDisk.constData();
    EXPECT_TRUE(onDisk.contains(Gb18030Codec::encode(QStringLiteral("主站=127.0.0.1:8002")))) << onDisk.constData();

    // Writing an existing name replaces its line rather than adding a second one.
    ASSERT_TRUE(brokers.setAddBrokerName(name, "9188_1_2_4_交易密码|_Z-资金账号|,131073," + name));
    // An empty address removes that server from the broker's section.
    ASSERT_TRUE(brokers.setAddServerStationListName("主站", "", name));
    // The manager is reinitialised from the file before the replaced mode and the shortened server
    // list are read back.
    brokers.reInitServerInfo();
    EXPECT_EQ(brokers.getBrokerIdByName(name), QString("131073")) << "replaced";
    EXPECT_EQ(brokers.getServerListByBroker(name), QStringList{"备站"});

    // A null value removes the broker together with its server section.
    ASSERT_TRUE(brokers.setAddBrokerName(name, QString()));
    EXPECT_TRUE(brokers.getBrokerNameListArray().isEmpty());
    EXPECT_TRUE(brokers.getServerListByBroker(name).isEmpty());
    // Adding a server to a removed broker still reports success.
    ASSERT_TRUE(brokers.setAddServerStationListName("主站", "127.0.0.1:8002", name));
    EXPECT_TRUE(brokers.getServerListByBroker(name).isEmpty()) << "a broker is written before its servers";
}

TEST(servercfgManager, RefusedBrokersAndServersAreWrittenNowhereAndTraced)
{
    BrokerListFixture world(QStringLiteral("BrokerRefusals"));
    ASSERT_TRUE(world.writeServerList("[server_list]\nAlpha=9_1_1_1__,65537,Alpha\n[Alpha]\nmain=127.0.0.1:8002\n"));
    servercfgManager& brokers = *world.manager;
    // Each of these is refused: a comma in the name, too many or comma-split type fields, path
    // parts, section brackets or line breaks in the name, '=' in the name, a line break in the
    // value, and [server_list] under other casing.
    const std::pair<QString, QString> refusedBrokers[] = {
        {"Al,pha", "9_1_1_1__,131073,Al,pha"},
        {"Beta", "9_1_1_1_x_y_z,131073,Beta"},
        {"Beta", "9_1_1,x_1__,131073,Beta"},
        {"../Beta", "9_1_1_1__,131073,../Beta"},
        {"Beta]\n[Alpha", "9_1_1_1__,131073,Beta"},
        {"Beta=", "9_1_1_1__,131073,Beta="},
        {"Beta", "9_1_1_1__\nAlpha=0_0_0_0__,131073,Beta"},
        {"Server_List", "9_1_1_1__,131073,Server_List"},
        // Lines the INI reader would skip as comments, or names it would trim.
        {";Beta", "9_1_1_1__,131073,;Beta"},
        {"#Beta", "9_1_1_1__,131073,#Beta"},
        {"Be;ta", "9_1_1_1__,131073,Be;ta"},
        {" Beta", "9_1_1_1__,131073, Beta"},
    };
    // Refused servers lack a port, have port 0 or one above 65535, lack a host, or carry '=', a
    // line break, a comment sign or a trailing space.
    const std::pair<QString, QString> refusedServers[] = {
        {"backup", "127.0.0.1"}, {"backup", "127.0.0.1:0"}, {"backup", "127.0.0.1:70000"},
        {"backup", ":8002"},     {"back=up", "127.0.0.1:8003"}, {"backup", "127.0.0.1:8003\n[x]"},
        {";backup", "127.0.0.1:8003"}, {"backup ", "127.0.0.1:8003"},
    };
    // The file's bytes are taken before any refusal so they can be compared byte for byte
    // afterwards.
    const QByteArray before = readBytes(world.home.brokerFolder() + "server.ini");
    LogCapture log;
    for (const auto& [name, value] : refusedBrokers)
        EXPECT_FALSE(brokers.setAddBrokerName(name, value)) << name.toStdString() << " / " << value.toStdString();
    for (const auto& [server, address] : refusedServers)
        EXPECT_FALSE(brokers.setAddServerStationListName(server, address, "Alpha")) << address.toStdString();
    // A server write into the section named cur_server_name is refused.
    EXPECT_FALSE(brokers.setAddServerStationListName("Alpha", "127.0.0.1:8003", "cur_server_name"))
        << "a broker's current server";
    // Removals name what they remove: a library section or a name that leaves its line is refused.
    EXPECT_FALSE(brokers.setAddBrokerName("server_list", QString())) << "the library's own section";
    EXPECT_FALSE(brokers.setAddServerStationListName("main]\n[x", QString(), "Alpha")) << "a server removal";

    EXPECT_EQ(brokers.getBrokerNameListArray(), QStringList{"Alpha"});
    EXPECT_EQ(brokers.getServerListByBroker("Alpha"), QStringList{"main"});
    // No refused write touches the file, not even partly.
    EXPECT_EQ(readBytes(world.home.brokerFolder() + "server.ini"), before);
    const QStringList traces = log.lines().filter(QStringLiteral("qovan.trade.brokers"));
    // Every refused call leaves exactly one trace: one per table row, plus the three calls made
    // outside the loops. Every one of those traces says "refused".
    EXPECT_EQ(traces.size(), qsizetype(std::size(refusedBrokers) + std::size(refusedServers) + 3));
    EXPECT_EQ(traces.filter(QStringLiteral("refused")).size(), traces.size());
}

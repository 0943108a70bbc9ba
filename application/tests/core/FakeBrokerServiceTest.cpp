#include "FakeBrokerService.h"
#include "FakeHttpServer.h"
#include "LoopbackGet.h"
#include "QStringPrinting.h"

#include "Trade/GUI_Layer/WindowController/AddQs/AddQsModel.h"
#include "Trade/JYXMLParser.h"

#include "support/FakeBrokerBook.h"

#include <gtest/gtest.h>

using testsupport::FakeBrokerBook;

namespace {

QByteArray fetchBody(quint16 port, const QString& target)
{
    return answerBody(loopbackGet(port, target.toUtf8()));
}

// The reply read as the broker list reads it.
AddQsModel itemsOf(const QByteArray& body)
{
    JYXMLParser parser(nullptr);
    parser.xmlParserWithData(body);
    AddQsModel model({[](const QString&) { return QString(""); }, [] { return QStringLiteral("65537"); }});
    model.setBrokerItemDataSource(parser.xmlDic());
    model.setServerItemDataSource(parser.xmlDic());
    return model;
}

} // namespace

TEST(FakeBrokerService, ByDefaultItListsTheBooksBrokersWithTheirTradeServer)
{
    FakeHttpServer http;
    FakeBrokerService service(http);
    ASSERT_TRUE(http.listen());

    const AddQsModel list = itemsOf(fetchBody(http.port(), "/wt?reqtype=wt_query_yyb_user&userid=7&app=mac"));
    ASSERT_EQ(list.brokerArray().size(), 2);
    const AddQsBrokerItemModel& demo = list.brokerArray().front();
    const AddQsBrokerItemModel& simulated = list.brokerArray().back();
    EXPECT_EQ(demo.qsid(), QString::fromLatin1(FakeBrokerBook::DemoBrokerId()));
    EXPECT_EQ(demo.brokerName(), QString::fromUtf8(FakeBrokerBook::DemoBrokerName()));
    EXPECT_EQ(simulated.qsid(), QString::fromLatin1(FakeBrokerBook::SimulatedBrokerId()));
    EXPECT_EQ(simulated.yybrid(), QString("48"));
    EXPECT_EQ(simulated.brokerName(), QString::fromUtf8(FakeBrokerBook::SimulatedBrokerName()));

    for (const AddQsBrokerItemModel* broker : {&demo, &simulated}) {
        const AddQsModel detail = itemsOf(fetchBody(
            http.port(), QStringLiteral("/wt?reqtype=wt_query_detail&qsid=%1&yybrid=%2&app=mac").arg(broker->qsid(), broker->yybrid())));
        ASSERT_EQ(detail.serverArray().size(), 1) << broker->qsid().toStdString();
        EXPECT_EQ(detail.serverArray().front().getIpAndPortValue(), QString("127.0.0.1:17601"));
        EXPECT_EQ(detail.serverArray().front().wt_port_ssl(), QString("443"));
    }
    EXPECT_TRUE(itemsOf(fetchBody(http.port(), "/wt?reqtype=wt_query_detail&qsid=1&yybrid=1")).serverArray().isEmpty());
    EXPECT_TRUE(fetchBody(http.port(), "/ao/broker/add/?mode=1&qsid=356").contains("\"code\":\"0\""));
}

#include "FuzzTarget.h"

#include "Trade/BrokerEntryCheck.h"
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsModel.h"
#include "Trade/JYXMLParser.h"

#include <QByteArray>
#include <QHash>

namespace {

// The installed string table's login-type texts.
QString loginTypeText(const QString& key)
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("WT_LOGIN_AUTH_TYPE"), QStringLiteral("0-交易密码|1-动态口令|2-数字证书")},
        {QStringLiteral("WT_LOGIN_ACCOUNT_TYPE"), QStringLiteral("Z-资金账号|K-客户号|SHA-上海A股|SZA-深圳A股")},
        {QStringLiteral("WT_LOGIN_ACCOUNT_TYPE_FRONT"), QStringLiteral("ZKS")},
    };
    return texts.value(key, QString(""));
}

} // namespace

// A reply of the broker service read into attribute dictionaries (JYXMLParser), every "item" made
// a broker and a server item (names, port split, broker value, auth and account types), and what
// the broker list would write checked as its setters check it.
QOVAN_FUZZ_TARGET(broker_list_items)
{
    JYXMLParser parser(nullptr);
    parser.xmlParserWithData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    AddQsModel model({&loginTypeText, [] { return QStringLiteral("65537"); }});
    model.setBrokerItemDataSource(parser.xmlDic());
    model.setServerItemDataSource(parser.xmlDic());
    for (const AddQsBrokerItemModel& broker : model.brokerArray())
        BrokerEntryCheck::brokerRefusal(broker.brokerName(), broker.getBrokerValue());
    const QString brokerName = model.brokerArray().isEmpty() ? QString() : model.brokerArray().front().brokerName();
    for (const AddQsServerItemModel& server : model.serverArray())
        BrokerEntryCheck::serverRefusal(server.wt_name(), server.getIpAndPortValue(), brokerName);
}

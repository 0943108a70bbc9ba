#include "FuzzTarget.h"

#include "Platform/Gb18030Codec.h"
#include "Trade/BrokerEntryCheck.h"
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsModel.h"
#include "Trade/JYXMLParser.h"

#include "util/xml/inifile.h"

#include <QByteArray>
#include <QHash>

#include <cstdlib>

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

// A broker the list accepts is written as server.ini holds it (a key of its list, a section of
// its servers) and reads back as written.
void requireReadsBack(const QString& broker, const QString& value)
{
    const QByteArray name = Gb18030Codec::encode(broker);
    const QByteArray text = Gb18030Codec::encode(value);
    pendrel::CTLIniFile written;
    if (!written._set_data("server_list", name.constData(), text.constData())
        || !written._set_data(name.constData(), "main", "127.0.0.1:1"))
        return;  // what the file cannot hold it refuses
    pendrel::CString content;
    written.write_to_text(content);
    pendrel::CTLIniFile read;
    read.init_dic(content, content.GetLength());
    if (QByteArray(read.get_data("server_list", name.constData(), "")) != text
        || QByteArray(read.get_data(name.constData(), "main", "")) != "127.0.0.1:1")
        std::abort();
}

} // namespace

// A reply of the broker service read into attribute dictionaries (JYXMLParser), every "item" made
// a broker and a server item (names, port split, broker value, auth and account types), and what
// the broker list would write checked as its setters check it: what they accept reads back.
QOVAN_FUZZ_TARGET(broker_list_items)
{
    JYXMLParser parser(nullptr);
    parser.xmlParserWithData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    AddQsModel model({&loginTypeText, [] { return QStringLiteral("65537"); }});
    model.setBrokerItemDataSource(parser.xmlDic());
    model.setServerItemDataSource(parser.xmlDic());
    for (const AddQsBrokerItemModel& broker : model.brokerArray()) {
        if (BrokerEntryCheck::brokerRefusal(broker.brokerName(), broker.getBrokerValue()).isEmpty())
            requireReadsBack(broker.brokerName(), broker.getBrokerValue());
    }
    const QString brokerName = model.brokerArray().isEmpty() ? QString() : model.brokerArray().front().brokerName();
    for (const AddQsServerItemModel& server : model.serverArray())
        BrokerEntryCheck::serverRefusal(server.wt_name(), server.getIpAndPortValue(), brokerName);
}

/*
 * Checks how AddQsServerItemModel splits its "wt_port" text, a '|'-separated list of kind,port
 * entries, into QOVAN, SSL and CERT ports. It also checks the host:port address built from "wt_ip"
 * and the QOVAN port, and that setWt_port_All recomputes all three ports from new text.
 */
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsServerItemModel.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

// Sets the four keys setDataSource reads; only the port list changes between tests, and the host
// defaults to 10.0.0.8.
AddQsServerItemModel serverOf(const QString& ports, const QString& ip = QStringLiteral("10.0.0.8"))
{
    AddQsServerItemModel server;
    server.setDataSource({{"wt_name", "main"}, {"wt_ip", ip}, {"wt_port", ports}, {"wtid", "7"}});
    return server;
}

} // namespace

TEST(AddQsServerItemModel, ThePortListSplitsByKind)
{
    struct Case
    {
        QString ports;
        QString qovan;
        QString ssl;
        QString cert;
    };
    // Each row holds the raw port text and the port expected for each kind. An entry with no port,
    // such as "CERT", leaves that kind empty. Malformed entries like "bad,1,2" or "," set nothing.
    const Case cases[] = {
        {"QOVAN,8002|SSL,443|CERT", "8002", "443", ""},
        {"QOVAN,1|QOVAN,2|CERT,9", "2", "", "9"},  // a later entry replaces an earlier one
        {"SSL_QOVAN,7|bad,1,2|,|", "7", "7", ""},  // one kind may set two ports
        {"", "", "", ""},
    };
    for (const Case& test : cases) {
        const AddQsServerItemModel server = serverOf(test.ports);
        EXPECT_EQ(server.wt_port_All(), test.ports);
        EXPECT_EQ(server.wt_port_qovan(), test.qovan) << test.ports.toStdString();
        EXPECT_EQ(server.wt_port_ssl(), test.ssl) << test.ports.toStdString();
        EXPECT_EQ(server.wt_port_cert(), test.cert) << test.ports.toStdString();
    }
}

TEST(AddQsServerItemModel, TheAddressIsTheHostAndTheQovanPort)
{
    const AddQsServerItemModel server = serverOf("QOVAN,8002|SSL,443|CERT");
    EXPECT_EQ(server.wt_name(), QString("main"));
    EXPECT_EQ(server.wtid(), QString("7"));
    EXPECT_EQ(server.getIpAndPortValue(), QString("10.0.0.8:8002"));
    EXPECT_EQ(serverOf("SSL,443").getIpAndPortValue(), QString("")) << "no QOVAN port, no address";
}

TEST(AddQsServerItemModel, ANewPortListReplacesEveryPort)
{
    AddQsServerItemModel server = serverOf("QOVAN,8002|SSL,443|CERT,9");
    // The new list has no QOVAN or CERT entry, so those ports become empty rather than keeping
    // 8002 and 9.
    server.setWt_port_All("SSL,444");
    EXPECT_EQ(server.wt_port_ssl(), QString("444"));
    EXPECT_TRUE(server.wt_port_qovan().isEmpty());
    EXPECT_TRUE(server.wt_port_cert().isEmpty());
    EXPECT_EQ(server.getIpAndPortValue(), QString("")) << "no address from the old list";
}

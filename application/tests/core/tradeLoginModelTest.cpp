#include "Trade/tradeLoginModel.h"

#include <QDebug>

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

tradeLoginModel filledLogin()
{
    tradeLoginModel login;
    login.setStrUserid(QStringLiteral("qv10001"));
    login.setStrBroker(QStringLiteral("演示证券"));
    login.setStrUniqueQsid(QStringLiteral("9188"));
    login.setStrServer(QStringLiteral("主站"));
    login.setStrAccount(QStringLiteral("87654321"));
    login.setStrAccType(QStringLiteral("Z"));
    login.setStrTradePwd(QStringLiteral("246810"));
    login.setStrCommPwd(QStringLiteral("778899"));
    login.setStrCrypt(QStringLiteral("QOVAN"));
    login.setStrYybid(QStringLiteral("0012"));
    login.setStrDefCommPWD(QStringLiteral("112233"));
    login.setBHTMode(true);
    return login;
}

} // namespace

TEST(tradeLoginModel, ResetEmptiesEveryTextAndEndsHTMode)
{
    tradeLoginModel login = filledLogin();
    login.reseTradeLoginModel();

    for (const QString& text :
         {login.strUserid(), login.strBroker(), login.strUniqueQsid(), login.strServer(), login.strAccount(),
          login.strAccType(), login.strTradePwd(), login.strCommPwd(), login.strCrypt(), login.strYybid(),
          login.strDefCommPWD()})
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    EXPECT_FALSE(login.bHTMode());
}

TEST(tradeLoginModel, DebugOutputNeverShowsThePasswords)
{
    QString text;
    QDebug(&text) << filledLogin();

    EXPECT_TRUE(text.contains(QStringLiteral("87654321"))) << text.toStdString();
    for (const char* secret : {"246810", "778899", "112233"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(secret))) << text.toStdString();
}

#pragma once

#include <QString>

#include <functional>

class QuoteLoginService;

// Stand-in until the trading-day calendar lands: the quote clock's time, HHmm in Beijing time, the previous weekday.
class JYTradeDateManage
{
public:
    using SucceedBlock = std::function<void(const QString& serverTime)>;

    // Null: the shared quote login.
    explicit JYTradeDateManage(const QuoteLoginService* login = nullptr);

    static JYTradeDateManage& shareInstance();

    // The block gets the server time in seconds since 1970 as text, "" when there is none; on
    // the GUI thread.
    void requestQuotaDateTimeWithSucceedBlock(SucceedBlock block);
    // Beijing time HHmm of the timestamp text from 0001 to 0830, and from 0831 to 1959; NO for an
    // empty timestamp.
    bool isTimeBetween0000And8300WithTimestamp(const QString& timestamp) const;
    bool isTimeBetween8300And2000WithTimestamp(const QString& timestamp) const;
    // The weekday before the "yyyyMMdd" date; "" for a text that is no such date.
    QString getPreviousTradeDateWithDate(const QString& date) const;

private:
    const QuoteLoginService* m_login;
};

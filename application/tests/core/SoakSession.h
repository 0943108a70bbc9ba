#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>

// A session of pages that open on a stock no other open page holds, get pushes and leave, cut
// into steps; the open pages by name, each with its stock.
class SoakSession
{
public:
    // The stocks of the fake quote server's canned rows, as market and code.
    static inline const QList<std::pair<QString, QString>> Stocks = {{"USHA", "600000"}, {"USZA", "000001"},
                                                                     {"USHA", "600519"}, {"USZI", "399001"},
                                                                     {"USHI", "1A0001"}, {"USZI", "399006"}};
    static constexpr int OpenPages = 3;
    // A push frame of one row is longer: the cut falls inside it.
    static constexpr quint32 MaxCut = 120;

    // Every third step pushes to the open pages; the others open a page or, with three open,
    // let the oldest leave.
    QStringList step(int index)
    {
        if (index % 3 == 2 && !m_open.empty())
            return pushToOpenPages();
        if (int(m_open.size()) >= OpenPages)
            return leaveOldest();
        return openNext();
    }

    // The link is cut (how the random number tells), the client comes back and every open page
    // subscribes once again; the self-stock list is fetched once per login.
    QStringList dropAndReconnect(quint32 random)
    {
        QStringList lines;
        const auto& [market, code] = Stocks[random % Stocks.size()];
        switch (random % 3) {
        case 0:
            lines << "drop";
            break;
        case 1:
            lines << QStringLiteral("drop mid-frame %1%2 bytes=%3").arg(market, code).arg(random % MaxCut);
            break;
        default:
            // The refused attempt has started before the clock moves on.
            lines << "kill" << "advance 1s" << "client expect connect-attempt" << "restart";
            break;
        }
        lines << "advance 1s" << "connect" << "expect login" << "send login-reply" << "expect request id=1 instance=10100"
              << QStringLiteral("client expect self-stock-gets %1").arg(++m_logins) << "advance 400ms";
        for (const auto& [name, stock] : m_open)
            lines << QStringLiteral("expect request id=10001 action=add codelist=%1 market=%2").arg(stock.second, stock.first);
        lines << "expect subscriptions as before";
        return lines;
    }

private:
    QStringList openNext()
    {
        const auto& stock = Stocks[m_nextStock];
        m_nextStock = (m_nextStock + 1) % Stocks.size();
        const QString name = QStringLiteral("P%1").arg(++m_pages, 2, 10, QLatin1Char('0'));
        m_open[name] = stock;
        return {QStringLiteral("client subscribe %1 %2 %3 5,10").arg(name, stock.first, stock.second),
                QStringLiteral("expect request id=10001 action=add codelist=%1 market=%2").arg(stock.second, stock.first)};
    }

    QStringList leaveOldest()
    {
        const auto oldest = m_open.begin();
        const QStringList lines{QStringLiteral("client leave %1").arg(oldest->first),
                                QStringLiteral("expect request id=10001 action=delete codelist=%1 market=%2")
                                    .arg(oldest->second.second, oldest->second.first)};
        m_open.erase(oldest);
        return lines;
    }

    QStringList pushToOpenPages() const
    {
        QStringList keys;
        QStringList lines;
        for (const auto& [name, stock] : m_open) {
            keys << stock.first + stock.second;
            lines << QStringLiteral("client expect push %1 %2%3").arg(name, stock.first, stock.second);
        }
        return QStringList{"push " + keys.join(' ')} + lines;
    }

    std::map<QString, std::pair<QString, QString>> m_open;
    int m_pages = 0;
    int m_nextStock = 0;
    int m_logins = 1;
};

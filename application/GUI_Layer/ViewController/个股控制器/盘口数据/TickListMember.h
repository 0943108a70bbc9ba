#pragma once

#include <QList>
#include <QString>

#include <optional>

// What sets one tick list apart from the others: its instance ids, the order of its two first
// requests, which pushes it takes, how it filters and redraws, and how its cells read. The
// tick lists of the single-stock page are rows of this one table.
struct TickListMember
{
    // Every rule is neutral until the snapshot has brought the reference.
    enum class PriceColour {
        // By the price as shown against the previous close; a price of 0 is never a fall.
        AsShown,
        // QVTools' judged colour of the raw price against the previous close.
        Judged,
        // QVTools' judged colour of the price as shown.
        JudgedShown,
    };
    enum class Volume {
        // Hands of 100 shares.
        Hands,
        // Shares, in thousands ("K") above 9999 when the trade has a direction.
        SharesWithThousands,
        // Whole contracts, never shortened.
        Contracts,
    };

    QString className;
    long snapshotInstance = 0;
    long historyInstance = 0;
    // The instance the push request names; it is registered under the push id.
    long pushAddInstance = 0;
    // The instance the cancel text names, and the one it is registered under.
    long pushDeleteInstance = 0;
    long pushDeleteRegistration = 0;
    bool historyFirst = false;
    // The snapshot's reference price: 6 the previous close, 66 the previous settlement.
    int referenceField = 6;
    // Appended to the deal-detail set of the history and the push request.
    QString extraDataTypes;
    // In this market the first trade stamped at the opening asks for the list afresh.
    QString openingRestartMarket;
    // A push whose deal count is 0 is appended (and left to the filter).
    bool takesZeroDealCount = false;
    // Drops trades with no deal count, at 00:00, or repeating the count after 15:00.
    bool filtersInvalidRows = false;
    // Every reply handled to its end redraws a filled table.
    bool redrawsOnEveryReply = false;
    // Decimals of the price; none: the market's precision.
    std::optional<int> priceDecimals;
    PriceColour priceColour = PriceColour::AsShown;
    Volume volume = Volume::Hands;
    QString timeFormat = QStringLiteral("HH:mm");
    // A missing time, price or volume shows nothing (else it counts as 0).
    bool blanksMissingValues = false;
    int rowHeight = 17;
    // The table shows its column titles; the rows fit below them.
    bool tableHeader = false;
    // A clicked row stays selected, in flat light blue.
    bool highlightsSelectedRow = false;
    // Column identifiers, in the order shown.
    QList<int> columns;
    bool capitalSwitch = false;
    bool capitalButtonShown = false;

    static const TickListMember& aShare();
    static const TickListMember& fund();
    static const TickListMember& gangGu();
    static const TickListMember& meiGu();
    static const TickListMember& guZhiQiHuo();
};

#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopPanelModel.h"

#include <vector>

// What the SH/SZ index panel and the sector panel share: the head (previous close, latest value,
// change, change percent, name), two columns of state values kept as received, and the state
// cells drawn from them by each member's label table. Both columns hold `entries` values; the
// unused ones hold the empty text and are never shown.
//
// The change is computed only from a latest value other than 0 and a previous close other than
// 0; otherwise the kept change stays. Amplitude and any ratio with a missing or zero base show
// "--". GUI thread only.
class IndexFamilyTopModel : public RightTopPanelModel
{
public:
    enum class Column { Second, Fourth };
    enum class Tint { Neutral, ByPreviousClose, Rise, Fall };
    enum class Format {
        Price,               // "%.2f"
        Ratio,               // "%.2f%%" of the value x 100
        Hands,               // shares / 100, then with units
        WholeHands,          // shares / 100 rounded, then with units
        Units,               // with units
        AsReceived,          // the text itself
        Count,               // "%.0f"
    };

    // One value label of the state area.
    struct StateLabel
    {
        const char* name;
        const char16_t* caption;
        Column column;
        int entry;
        Tint tint;
        Format format;
        // Shown instead of "--".
        const char16_t* noValueText = u"--";
    };

    struct Cell
    {
        QString text;
        QColor color;
    };

    // Resets the head values, the flag and both columns; nothing on screen changes.
    virtual void initObjects();
    bool pageHasData() const { return m_pageHasData; }

    virtual const std::vector<StateLabel>& stateLabels() const = 0;
    Cell stateCell(const StateLabel& label) const;
    // The cell of the label with that name; empty when there is none.
    Cell stateCell(const QString& labelName) const;
    const QVariant& entry(Column column, int index) const;

    const QString& stockNameText() const { return m_stockName; }
    const QVariant& zuoShou() const { return m_zuoShou; }
    const QVariant& nowPrice() const { return m_nowPrice; }

    std::optional<double> referencePrice() const override { return numberOf(m_zuoShou); }

protected:
    IndexFamilyTopModel(Facts facts, const Services& services, int entries);

    // Snapshot under 20010 (the first id), kind "IndexStock", "+" on a zero change, two
    // decimals, cancelled and placed again after each snapshot.
    static Facts familyFacts(QList<long> instanceIds, QList<int> pushDataTypes);
    // Previous close, open, high, low, amplitude, volume, last volume, turnover rate, volume
    // ratio and amount, at the same entries in both members.
    static const std::vector<StateLabel>& sharedStateLabels();

    QString stockName() const override { return m_stockName; }
    QVariantList titleValues() const override { return {m_nowPrice, m_zhangFu, m_zhangDie}; }

    // Head from a snapshot: a missing previous close or name takes `missingText`.
    void takeSnapshotHead(const QuoteRecord& record, const QString& missingText);
    // Previous close and latest value from a push, when usable.
    void takePushHead(const QuoteRecord& record);
    void computeChange();
    // Entries from their record ids: in a snapshot a missing field gives "--"; in a push it
    // leaves the entry.
    void takeEntries(Column column, const QList<std::pair<int, std::uint32_t>>& idsByEntry, const QuoteRecord& record,
                     bool isPush);
    void setEntry(Column column, int index, const QVariant& value);
    // Second entry 4 from high (2), low (3) and the previous close.
    void computeAmplitude();
    void setPageHasData() { m_pageHasData = true; }

private:
    std::vector<QVariant>& columnOf(Column column);
    QString formatted(const StateLabel& label, double number) const;

    int m_entries;
    QVariant m_zuoShou;
    QVariant m_nowPrice;
    QVariant m_zhangDie;
    QVariant m_zhangFu;
    QString m_stockName;
    std::vector<QVariant> m_second;
    std::vector<QVariant> m_fourth;
    bool m_pageHasData = false;
};

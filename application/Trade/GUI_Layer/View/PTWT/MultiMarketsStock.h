#pragma once

#include "Trade/GUI_Layer/View/PTWT/StockNameWithMarket.h"

#include <QList>
#include <QString>

#include <optional>

// The markets in which the order view's current code is listed, in the order the broker named
// them (no market twice), the one selected for the next query and order, and the market the user
// chose last, which a later list selects by itself. The selected index may designate no entry
// (selectDefaultMkt of an absent market sets it to the count): then nothing is selected.
// Not thread-safe; the view uses it on the GUI thread.
class MultiMarketsStock
{
public:
    // Forgets the markets and the last choice.
    void resetAll();
    // Forgets the markets and selects the first entry; the last choice stays.
    void resetMarkets();
    // Nothing when the market is already listed.
    void addStockName(const QString& name, const QString& market);
    qint64 getMarketsCount() const { return m_markets.size(); }
    // The first entry of the market, or -1.
    qint64 findMkt(const QString& market) const;
    // Selects the market's entry and answers its index; for a market not listed, the count,
    // and the selection stays.
    qint64 selectMkt(const QString& market);
    // Nothing for an index outside the list.
    void setSelectedMktIndex(qint64 index);
    qint64 selectedMktIndex() const { return m_selectedMktIndex; }
    // Selects the last choice (the count, which selects nothing, when it is not listed), or the
    // first entry without one; answers the new index.
    qint64 selectDefaultMkt();
    // The selected entry's market becomes the last choice; nothing without a selection.
    void setSelectedMktAsDefault();
    std::optional<QString> getSelectedMkt() const;
    std::optional<QString> getSelectedStkName() const;
    // A negative index means the selected one; "" past the list.
    QString getStkNameAtIndex(qint64 index) const;
    QString getMarketAtIndex(qint64 index) const;
    // Two markets or more, and the last choice not among them.
    bool needSelectMarket() const;

    const QList<StockNameWithMarket>& markets() const { return m_markets; }
    QString defaultMkt() const { return m_defaultMkt; }

private:
    // The entry at the index (the selected one for a negative index), or null.
    const StockNameWithMarket* entryAt(qint64 index) const;

    QList<StockNameWithMarket> m_markets;
    QString m_defaultMkt;
    qint64 m_selectedMktIndex = 0;
};

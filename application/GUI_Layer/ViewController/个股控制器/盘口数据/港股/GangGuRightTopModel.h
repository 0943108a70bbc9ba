#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopPanelModel.h"

#include <array>

// The data of the HK stock panel: the snapshot and four single-item replies (EPS, 52-week high
// and low, share counts), the pushes of the stock, and the cells of the quote table (7 x 4) and
// the financial table (3 x 4). Values are kept as texts; the tables show them when told to
// reload: on the fourth counted reply (snapshot, EPS, 52-week high, 52-week low) and on each
// push.
//
// A new stock starts clean: values, price texts, share counts and the counter of the previous
// one are dropped when its requests go out, and every reply, the share counts included, must be
// for the shown stock. Ratios with a zero or missing base (amplitude, turnover) show "--".
// GUI thread only.
class GangGuRightTopModel : public RightTopPanelModel
{
public:
    static constexpr int QuoteRows = 7;
    static constexpr int FinancialRows = 3;

    enum class Table { Quote, Financial };
    // Column identifiers: captions 1 and 2, values 11 and 22.
    enum Column { FirstCaption = 1, SecondCaption = 2, FirstValue = 11, SecondValue = 22 };

    struct Cell
    {
        QString text;
        QColor color;
    };

    explicit GangGuRightTopModel(const Services& services = {});

    // The cell by row and column identifier; empty for an unknown identifier.
    Cell cell(Table table, int row, int column) const;
    static int rowCount(Table table) { return table == Table::Quote ? QuoteRows : FinancialRows; }

    QString stockNameText() const { return m_name; }
    QString stockCodeText() const { return m_code; }
    // How often the tables were told to reload.
    int tablesReloadCount() const { return m_reloads; }
    int requestCount() const { return m_requestCount; }
    const QString& guben() const { return m_guben; }
    const QString& liuTongGu() const { return m_liuTongGu; }

    std::optional<double> referencePrice() const override { return numberOf(m_zuoShou); }
    // "--" for an empty text or the no-value mark; any other text unchanged.
    static QString changeFFFFFFFF(const QString& text);

protected:
    void sendSnapshotRequests() override;
    void takeSnapshot(const QuoteRecord& record) override;
    void takeReply(long instance, const QuoteRecord& record) override;
    void takePush(const QuoteRecord& record) override;
    QString stockName() const override { return m_name; }
    QVariantList titleValues() const override;

private:
    using Column7 = std::array<QString, QuoteRows>;
    using Column3 = std::array<QString, FinancialRows>;

    void forgetStock();
    void countReply();
    void takeTitle(const QuoteRecord& record);
    void computeChange();
    void computeAmplitude();
    void computeInnerVolume();
    void takeSnapshotValues(const QuoteRecord& record);
    void takePushedQuote(const QuoteRecord& record);
    void takePushedFinancial(const QuoteRecord& record);
    QString price(const QString& text) const;
    Cell quoteCell(int row, int column) const;
    Cell financialCell(int row, int column) const;

    QString m_name;
    QString m_code;
    QVariant m_nowPrice;
    QVariant m_zuoShou;
    QString m_zhangDie;
    QString m_zhangFu;
    QString m_guben;
    QString m_liuTongGu;
    int m_requestCount = 0;
    int m_reloads = 0;
    Column7 m_quoteSecond;
    Column7 m_quoteFourth;
    Column3 m_financialSecond;
    Column3 m_financialFourth;
};

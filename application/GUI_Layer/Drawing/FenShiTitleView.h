#pragma once

#include "Platform/ViewController.h"
#include "Public/StandInCalls.h"

#include <QPointer>
#include <QVariantList>

class QLabel;

// Stand-in until the chart headers land: the header of a chart, with its name-and-code
// part (name, code and two line labels) and a price part, both laid out in a row.
// reloadStockNameAndTypeData is recorded in `calls`.
class FenShiTitleView : public ViewController
{
    Q_OBJECT

public:
    static constexpr int PreferredHeight = 28;

    explicit FenShiTitleView(QObject* parent = nullptr);

    // Shows the name-and-code part and hides the price part.
    void showLinesType();
    // Header data: name, code and kind ("SingleStock", "IndexStock", ...). Arrays of two
    // elements or fewer change nothing.
    void reloadStockNameAndTypeData(const QVariantList& data);

    QString stockName() const;
    QString stockCode() const;
    // The line labels: "-- 最新" and "-- 均价" for a single stock, else empty.
    QString firstLineText() const;
    QString secondLineText() const;
    bool isNameAndCodeShown() const;
    bool isPriceShown() const;

    StandInCalls calls;

protected:
    QWidget* loadView() override;

private:
    void relayout();
    QString textOf(const QPointer<QLabel>& label) const;

    QPointer<QWidget> m_nameAndCode;
    QPointer<QWidget> m_price;
    QPointer<QLabel> m_name;
    QPointer<QLabel> m_code;
    QPointer<QLabel> m_firstLine;
    QPointer<QLabel> m_secondLine;
};

#pragma once

#include "GUI_Layer/Drawing/ChartTitleView.h"

#include <QVariantList>

// The header of the charts under a list: name and code of the selected row, then the
// legends of the two lines, the second naming the lead line of the leading indices and
// the average line of stocks. Rows are arrays of name, code, latest price, change
// percentage, change and market; only name, code and market are read. Its colours are
// fixed: the theme operations do nothing.
class FKTitleViewController : public ChartTitleView
{
    Q_OBJECT

public:
    static constexpr int PreferredHeight = 26;

    explicit FKTitleViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    // Keeps the row; one of six entries or more is shown, a shorter one changes nothing.
    void reloadTitleView(const QVariantList& row);
    void relayoutObjects();
    void resetThemeToWhite() {}
    void resetThemeToBlack() {}

    // The second legend of a market and code.
    static QString averageLegendOf(const QString& market, const QString& code);

    const QVariantList& dataArray() const { return m_dataArray; }
    QVBaseView* fkTitleView() { return loaded(m_fkTitleView); }
    TitleTextField* stockNameTF() { return loaded(m_stockNameTF); }
    TitleTextField* stockCodeTF() { return loaded(m_stockCodeTF); }
    TitleTextField* newestIdentifierTF() { return loaded(m_newestIdentifierTF); }
    TitleTextField* averageLineTypeTF() { return loaded(m_averageLineTypeTF); }

protected:
    QWidget* loadView() override;

private:
    QVariantList m_dataArray;
    QPointer<QVBaseView> m_fkTitleView;
    QPointer<TitleTextField> m_stockNameTF;
    QPointer<TitleTextField> m_stockCodeTF;
    QPointer<TitleTextField> m_newestIdentifierTF;
    QPointer<TitleTextField> m_averageLineTypeTF;
};

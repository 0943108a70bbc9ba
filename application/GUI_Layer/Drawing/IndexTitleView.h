#pragma once

#include "GUI_Layer/Drawing/ChartTitleView.h"

#include <optional>

// The header of a small chart: an index or stock name with its code, followed by the
// legends of the chart's two lines. Hosts set the name and may hide the legends or set
// their texts; each legend follows the field before it, 8 points on. Its colours are
// fixed: themes do not reach it.
class IndexTitleView : public ChartTitleView
{
    Q_OBJECT

public:
    static constexpr int PreferredHeight = 26;

    explicit IndexTitleView(QObject* parent = nullptr);

    void viewDidLoad() override;
    void setViewState();
    // A null text keeps the name; the legends are laid out again either way.
    void updateIndexTitleView(const std::optional<QString>& text);
    void relayoutObjects();

    QVBaseView* contentView() { return loaded(m_contentView); }
    TitleTextField* indexNameAndStockTF() { return loaded(m_indexNameAndStockTF); }
    TitleTextField* newestIdentifierTF() { return loaded(m_newestIdentifierTF); }
    TitleTextField* averageLineTypeTF() { return loaded(m_averageLineTypeTF); }

protected:
    QWidget* loadView() override;

private:
    QPointer<QVBaseView> m_contentView;
    QPointer<TitleTextField> m_indexNameAndStockTF;
    QPointer<TitleTextField> m_newestIdentifierTF;
    QPointer<TitleTextField> m_averageLineTypeTF;
};

#include "GUI_Layer/Drawing/FenShiTitleView.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

FenShiTitleView::FenShiTitleView(QObject* parent)
    : ViewController(parent)
{
}

QWidget* FenShiTitleView::loadView()
{
    auto* header = new QWidget;
    header->setMinimumHeight(PreferredHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 0, 8, 0);

    m_nameAndCode = new QWidget(header);
    auto* lines = new QHBoxLayout(m_nameAndCode);
    lines->setContentsMargins(0, 0, 0, 0);
    m_name = new QLabel(m_nameAndCode);
    m_code = new QLabel(m_nameAndCode);
    m_firstLine = new QLabel(m_nameAndCode);
    m_secondLine = new QLabel(m_nameAndCode);
    for (QLabel* label : {m_name.data(), m_code.data(), m_firstLine.data(), m_secondLine.data()})
        lines->addWidget(label);
    row->addWidget(m_nameAndCode);

    m_price = new QWidget(header);
    auto* price = new QHBoxLayout(m_price);
    price->setContentsMargins(0, 0, 0, 0);
    price->addWidget(new QLabel(u"--"_s, m_price));
    row->addWidget(m_price);
    row->addStretch();
    return header;
}

void FenShiTitleView::showLinesType()
{
    view();
    m_nameAndCode->show();
    m_price->hide();
    relayout();
}

void FenShiTitleView::reloadStockNameAndTypeData(const QVariantList& data)
{
    calls.record(u"reloadStockNameAndTypeData"_s);
    if (data.size() <= 2)
        return;
    view();
    m_name->setText(data.at(0).toString());
    m_code->setText(data.at(1).toString());
    const bool singleStock = data.at(2).toString() == "SingleStock"_L1;
    m_firstLine->setText(singleStock ? u"-- 最新"_s : QString());
    m_secondLine->setText(singleStock ? u"-- 均价"_s : QString());
    relayout();
}

// Inner parts first, so the row sees their new sizes at once.
void FenShiTitleView::relayout()
{
    for (QWidget* part : {m_nameAndCode.data(), m_price.data()}) {
        part->layout()->invalidate();
        part->layout()->activate();
    }
    view()->layout()->invalidate();
    view()->layout()->activate();
}

QString FenShiTitleView::textOf(const QPointer<QLabel>& label) const
{
    return label ? label->text() : QString();
}

QString FenShiTitleView::stockName() const
{
    return textOf(m_name);
}

QString FenShiTitleView::stockCode() const
{
    return textOf(m_code);
}

QString FenShiTitleView::firstLineText() const
{
    return textOf(m_firstLine);
}

QString FenShiTitleView::secondLineText() const
{
    return textOf(m_secondLine);
}

bool FenShiTitleView::isNameAndCodeShown() const
{
    return m_nameAndCode && !m_nameAndCode->isHidden();
}

bool FenShiTitleView::isPriceShown() const
{
    return m_price && !m_price->isHidden();
}

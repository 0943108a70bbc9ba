#include "RecordingChartHeader.h"

RecordingChartHeader::RecordingChartHeader(QStringList* log)
    : m_log(log)
    , m_view(new QWidget)
{
}

RecordingChartHeader::~RecordingChartHeader()
{
    delete m_view;
}

void RecordingChartHeader::reloadStockNameAndTypeData(const QVariantList& identity)
{
    this->identity = identity;
    note(QStringLiteral("reloadStockNameAndTypeData ") + identity.value(1).toString());
}

void RecordingChartHeader::reloadPriceTitleView(const QVariantList& values)
{
    prices = values;
    note(QStringLiteral("reloadPriceTitleView"));
}

#include "GUI_Layer/Drawing/CapitalPieViewModel.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteDataTypeIds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

namespace Id = QuoteDataTypeIds;

// The record's amount in yuan; an absent field or the no-value marker counts 0, while larger
// amounts are real.
double yuanOf(const QuoteRecord& record, std::uint32_t id)
{
    const QuoteValue* value = record.get(id);
    if (!value || !value->isNumber())
        return 0;
    const double yuan = value->toDouble();
    return yuan == Id::NoValue ? 0 : yuan;
}

} // namespace

int CapitalPieViewModel::changeMeasurement(double yuan)
{
    const double tenThousands = std::trunc(yuan / 10000.0);
    if (std::isnan(tenThousands))
        return 0;
    return static_cast<int>(std::clamp(tenThousands, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

void CapitalPieViewModel::initDataModel(const PCDBFileDataModel& reply)
{
    if (reply.arrBody().isEmpty())
        return;
    const QuoteRecord& row = reply.arrBody().first();
    m_maiRuDaDan = changeMeasurement(yuanOf(row, Id::CapitalFlow223));
    m_maiRuZhongDan = changeMeasurement(yuanOf(row, Id::CapitalFlow225));
    m_maiRuXiaoDan = changeMeasurement(yuanOf(row, Id::CapitalFlow237));
    m_maiRuXiaoDan1 = changeMeasurement(yuanOf(row, Id::CapitalFlow259));
    m_maiChuDaDan = changeMeasurement(yuanOf(row, Id::CapitalFlow224));
    m_maiChuZhongDan = changeMeasurement(yuanOf(row, Id::CapitalFlow226));
    m_maiChuXiaoDan = changeMeasurement(yuanOf(row, Id::CapitalFlow238));
    m_maiChuXiaoDan1 = changeMeasurement(yuanOf(row, Id::CapitalFlow260));
    m_xiaoRu = double(*m_maiRuDaDan) + *m_maiRuZhongDan;
    m_xiaoChu = double(*m_maiChuDaDan) + *m_maiChuZhongDan;
    m_captialDataModel = std::vector<double>{double(*m_maiRuXiaoDan), double(*m_maiRuXiaoDan1), *m_xiaoRu,
                                             *m_xiaoChu,             double(*m_maiChuXiaoDan1), double(*m_maiChuXiaoDan)};
    initValumDataModel();
}

void CapitalPieViewModel::initValumDataModel()
{
    m_jinDanModel = std::vector<double>{*m_xiaoRu - *m_xiaoChu, double(*m_maiRuXiaoDan1) - *m_maiChuXiaoDan1,
                                        double(*m_maiRuXiaoDan) - *m_maiChuXiaoDan};
}

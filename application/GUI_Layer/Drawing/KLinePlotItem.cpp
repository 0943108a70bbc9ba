#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "Platform/ChartHostView.h"
#include "Platform/NotificationCenter.h"
#include "Platform/VirtualPointer.h"
#include "Public/EnvironmentVariablesManager.h"
#include "Public/QuoteLoginService.h"
#include "Public/QVTools.h"

#include <QMouseEvent>

namespace {

const QString LineIdentifiers[KLinePlotItem::LineCount] = {
    QStringLiteral("MA1_data_plot"),       QStringLiteral("MA2_data_plot"),
    QStringLiteral("MA3_data_plot"),       QStringLiteral("MA4_data_plot"),
    QStringLiteral("MA5_data_plot"),       QStringLiteral("MA6_data_plot"),
    QStringLiteral("MA7_data_plot"),       QStringLiteral("MA8_data_plot"),
    QStringLiteral("VOLMA1_data_plot"),    QStringLiteral("VOLMA2_data_plot"),
    QStringLiteral("VOLMA3_data_plot"),    QStringLiteral("VOLMA4_data_plot"),
    QStringLiteral("VOLMA5_data_plot"),    QStringLiteral("MACD_MACD_data_plot"),
    QStringLiteral("MACD_DIFF_data_plot"), QStringLiteral("MACD_DEA_data_plot"),
    QStringLiteral("KDJ_K_data_plot"),     QStringLiteral("KDJ_D_data_plot"),
    QStringLiteral("KDJ_J_data_plot"),     QStringLiteral("RSI_RSI6_data_plot"),
    QStringLiteral("RSI_RSI12_data_plot"), QStringLiteral("RSI_RSI24_data_plot"),
    QStringLiteral("BOLL_MID_data_plot"),  QStringLiteral("BOLL_UPPER_data_plot"),
    QStringLiteral("BOLL_LOWER_data_plot"), QStringLiteral("CCI_CCI_data_plot"),
};

// The axis margins left and right of every plot area.
constexpr double SideLabelWidth = 55;

const QString PriceCurve = QStringLiteral("ohlc_data_plot");
const QString VolumeCurve = QStringLiteral("volume_data_plot");

} // namespace

KLinePlotItem::KLinePlotItem(EnvironmentVariablesManager* environment, NotificationCenter* notifications)
    : ThreePanePlotItem(SideLabelWidth)
    , m_environment(environment ? environment : &EnvironmentVariablesManager::shareInstance())
    , m_notifications(notifications ? notifications : &NotificationCenter::sharedInstance())
    , m_notificationOwner(std::make_unique<QObject>())
    , m_login(&QuoteLoginService::sharedInstance())
{
    setTitle(QStringLiteral("Gradient Scatter Plot"));
    setSection(QStringLiteral("Line Plots"));
    addNotifications();
    const quint64 theme = QVThemeManager::currentThemeType();
    if (theme == QVThemeManager::White || theme == QVThemeManager::Black) {
        m_cross.palette() = CrosshairPalette::standard();
        m_indicatorTitleColor = QColor(248, 249, 251);
    }
}

KLinePlotItem::~KLinePlotItem()
{
    KLinePlotItem::killGraph();
}

void KLinePlotItem::setLoginService(QuoteLoginService* login)
{
    m_login = login ? login : &QuoteLoginService::sharedInstance();
}

quint64 KLinePlotItem::kLineCycleType() const
{
    if (m_kLineCycleType)
        return *m_kLineCycleType;
    return m_environment->kLineTypeOfStockType(QVTools::getStockTypeWithMarket(m_market));
}

QString KLinePlotItem::identifierOfLine(Line line)
{
    return line >= 0 && line < LineCount ? LineIdentifiers[line] : QString();
}

void KLinePlotItem::setProperties()
{
    for (const CurveObject& curve : m_curvesMArray) {
        const QString identifier = curve.curveIdentifier();
        if (identifier == PriceCurve) {
            m_ohlcData = curve.bars();
            continue;
        }
        if (identifier == VolumeCurve) {
            m_volumeData = curve.points();
            continue;
        }
        for (int line = 0; line < LineCount; ++line) {
            if (identifier == LineIdentifiers[line])
                m_lines[std::size_t(line)] = curve.points();
        }
    }
    if (m_ohlcData && std::int64_t(m_ohlcData->size()) < m_existBarCount)
        m_existBarCount = std::int64_t(m_ohlcData->size());
}

void KLinePlotItem::setPlotView(ChartHostView* view)
{
    m_plotView = view;
}

void KLinePlotItem::setQuotaView(ChartHostView* view)
{
    m_quotaView = view;
}

void KLinePlotItem::setIndexView(ChartHostView* view)
{
    m_indexView = view;
}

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

// The curve identifiers of the lines, in the order of KLinePlotItem::Line.
const QStringList& lineIdentifiers()
{
    static const QStringList identifiers = [] {
        QStringList names;
        for (int k = 1; k <= 8; ++k)
            names << QStringLiteral("MA%1").arg(k);
        for (int k = 1; k <= 5; ++k)
            names << QStringLiteral("VOLMA%1").arg(k);
        names << QStringList{QStringLiteral("MACD_MACD"), QStringLiteral("MACD_DIFF"), QStringLiteral("MACD_DEA"),
                             QStringLiteral("KDJ_K"),     QStringLiteral("KDJ_D"),     QStringLiteral("KDJ_J"),
                             QStringLiteral("RSI_RSI6"),  QStringLiteral("RSI_RSI12"), QStringLiteral("RSI_RSI24"),
                             QStringLiteral("BOLL_MID"),  QStringLiteral("BOLL_UPPER"), QStringLiteral("BOLL_LOWER"),
                             QStringLiteral("CCI_CCI")};
        for (QString& name : names)
            name += QStringLiteral("_data_plot");
        Q_ASSERT(names.size() == KLinePlotItem::LineCount);
        return names;
    }();
    return identifiers;
}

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
    return line >= 0 && line < LineCount ? lineIdentifiers().at(line) : QString();
}

void KLinePlotItem::setProperties()
{
    // A curve the new list no longer holds draws nothing, rather than what an older list held.
    m_ohlcData.reset();
    m_volumeData.reset();
    m_lines.fill(std::nullopt);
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
            if (identifier == lineIdentifiers().at(line))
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

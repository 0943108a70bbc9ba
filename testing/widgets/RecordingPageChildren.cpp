#include "RecordingPageChildren.h"

#include "RecordingChartHeader.h"
#include "RecordingIntradayChart.h"
#include "RecordingKLineChart.h"
#include "RecordingNewsList.h"
#include "RecordingRelatedQuotes.h"
#include "RecordingTickList.h"
#include "RecordingTopPanel.h"
#include "RecordingWebView.h"

#include "GUI_Layer/ViewController/个股控制器/个股/FenShiCurveStateViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/KLineCurveStateControlViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightCustomViewController.h"
#include "Platform/UserDefaults.h"

RecordingPageChildren::RecordingPageChildren(int holderTopHeight)
    : m_holderTopHeight(holderTopHeight)
    , m_defaults(std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.ini"))))
{
}

RecordingPageChildren::~RecordingPageChildren() = default;

FamilyPageChildren RecordingPageChildren::children()
{
    FamilyPageChildren made;
    made.makeHeader = [this] {
        auto double_ = std::make_unique<RecordingChartHeader>(&log);
        header = double_.get();
        return double_;
    };
    made.makeIntradayChart = [this] {
        fenshi = new RecordingIntradayChart(&log);
        m_requesters.insert(&fenshi->requester, QStringLiteral("fenshi"));
        return fenshi;
    };
    made.makeKLineChart = [this] {
        kline = new RecordingKLineChart(&log);
        m_requesters.insert(&kline->requester, QStringLiteral("kline"));
        return kline;
    };
    made.makeIntradayStateBar = [] { return std::make_unique<FenShiCurveStateViewController>(); };
    made.makeKLineStateBar = [this] {
        return std::make_unique<KLineCurveStateControlViewController>(nullptr, m_defaults.get());
    };
    made.makeNewsList = [this] {
        auto double_ = std::make_unique<RecordingNewsList>(&log);
        news = double_.get();
        return double_;
    };
    made.makeRelatedQuotes = [this] {
        auto double_ = std::make_unique<RecordingRelatedQuotes>(&log);
        related = double_.get();
        return double_;
    };
    made.makeHolder = [height = m_holderTopHeight] {
        return std::make_unique<RightCustomViewController>(
            nullptr, [height] { return RightColumnHolderController::stackedColumn(height); });
    };
    made.makeTopPanel = [this] {
        auto double_ = std::make_unique<RecordingTopPanel>(&log);
        top = double_.get();
        m_requesters.insert(&top->requester, QStringLiteral("top"));
        return double_;
    };
    made.makeTickList = [this] {
        auto double_ = std::make_unique<RecordingTickList>(&log);
        ticks = double_.get();
        m_requesters.insert(&ticks->requester, QStringLiteral("ticks"));
        return double_;
    };
    made.makeWebView = [this](QWidget* parent) {
        webView = new RecordingWebView(parent);
        return webView;
    };
    return made;
}

void RecordingPageChildren::noteRemoval(ReceiveDispatchData* requester)
{
    log.append(m_requesters.value(requester, QStringLiteral("?")) + QStringLiteral(" remove"));
}

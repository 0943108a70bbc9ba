#pragma once

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/FamilyPageContainerController.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class RecordingChartHeader;
class RecordingIntradayChart;
class RecordingKLineChart;
class RecordingNewsList;
class RecordingRelatedQuotes;
class RecordingTickList;
class RecordingTopPanel;
class RecordingWebView;
class UserDefaults;

// The children of a family container as recording doubles that write "<child> <call>" lines
// into one log, in call order: charts ("fenshi", "kline"), "header", "news", "related", "top"
// and "ticks". The state bars and the right-column holder are the real ones (the K-line bar on
// user defaults of its own; the holder's top slot `holderTopHeight` tall). Each double made is
// kept here once the container has asked for it; the container owns it. `remove` lines come
// from noteRemoval, which a FakeDataService's onRemoval can call.
class RecordingPageChildren
{
public:
    explicit RecordingPageChildren(int holderTopHeight = 360);
    ~RecordingPageChildren();

    FamilyPageChildren children();
    // "<child> remove" for a double's requester.
    void noteRemoval(ReceiveDispatchData* requester);

    QStringList log;
    RecordingChartHeader* header = nullptr;
    RecordingIntradayChart* fenshi = nullptr;
    RecordingKLineChart* kline = nullptr;
    RecordingNewsList* news = nullptr;
    RecordingRelatedQuotes* related = nullptr;
    RecordingTopPanel* top = nullptr;
    RecordingTickList* ticks = nullptr;
    RecordingWebView* webView = nullptr;

private:
    int m_holderTopHeight;
    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    QHash<ReceiveDispatchData*, QString> m_requesters;
};

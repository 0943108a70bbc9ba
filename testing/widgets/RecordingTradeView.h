#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"

#include <QList>
#include <QStringList>

#include <memory>

// A trade view that records, in a log that outlives it, every hook it receives ("didLoad",
// "didAppear", "didDisappear", "reloadQuotaData", "reloadTradeData", "shouldClearTradeDataWithType",
// "reloadClearTradeDataWithType", "reloadThemes"), the clear kinds, and the replies that reach it
// on the GUI thread after handOverToMainQueue. Every hook runs the base's too. GUI thread only.
class RecordingTradeView : public QVBaseTradeView
{
    Q_OBJECT

public:
    struct Log
    {
        QStringList hooks;
        QList<qint64> clearKinds;
        // Of the replies handled after the hand-over.
        QList<unsigned short> replyTypes;
        QList<bool> repliesOnGuiThread;

        int count(const QString& hook) const { return int(hooks.count(hook)); }
    };

    // A shown root with a shown and a hidden nested view, each holding a shown one of its own.
    struct Tree
    {
        std::unique_ptr<RecordingTradeView> root;
        RecordingTradeView* shown = nullptr;
        RecordingTradeView* shownInShown = nullptr;
        RecordingTradeView* hidden = nullptr;
        RecordingTradeView* shownInHidden = nullptr;

        QList<RecordingTradeView*> all() const;
        QList<RecordingTradeView*> reachable() const;
        QList<RecordingTradeView*> unreachable() const;
    };

    explicit RecordingTradeView(QWidget* parent = nullptr, const UserManager* users = nullptr);
    ~RecordingTradeView() override;

    static Tree makeTree(const UserManager* users = nullptr);

    void didLoad() override;
    void didAppear() override;
    void didDisappear() override;
    void reloadQuotaData() override;
    void reloadTradeData() override;
    void shouldClearTradeDataWithType(qint64 cause) override;
    void reloadClearTradeDataWithType(qint64 kind) override;
    void reloadThemes() override;
    // Hands the reply over; the log takes it on the GUI thread.
    int OnTradeRsponceNotify(CTradeResponse* response) override;

    const Log& log() const { return *m_log; }
    std::shared_ptr<const Log> sharedLog() const { return m_log; }
    void clearLog() { *m_log = Log(); }

private:
    void note(const QString& hook) { m_log->hooks.append(hook); }

    std::shared_ptr<Log> m_log = std::make_shared<Log>();
};

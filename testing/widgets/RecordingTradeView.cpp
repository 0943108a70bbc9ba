#include "RecordingTradeView.h"

#include "Platform/MainQueue.h"

#include "trade_client/CTradeReplyData.h"

RecordingTradeView::RecordingTradeView(QWidget* parent, const UserManager* users)
    : QVBaseTradeView(parent, users)
{
}

RecordingTradeView::~RecordingTradeView()
{
    stopReplies();
}

RecordingTradeView::Tree RecordingTradeView::makeTree(const UserManager* users)
{
    Tree tree;
    tree.root = std::make_unique<RecordingTradeView>(nullptr, users);
    tree.shown = new RecordingTradeView(tree.root.get(), users);
    tree.shownInShown = new RecordingTradeView(tree.shown, users);
    tree.hidden = new RecordingTradeView(tree.root.get(), users);
    tree.shownInHidden = new RecordingTradeView(tree.hidden, users);
    tree.hidden->hide();
    return tree;
}

QList<RecordingTradeView*> RecordingTradeView::Tree::all() const
{
    return reachable() + unreachable();
}

QList<RecordingTradeView*> RecordingTradeView::Tree::reachable() const
{
    return {root.get(), shown, shownInShown};
}

QList<RecordingTradeView*> RecordingTradeView::Tree::unreachable() const
{
    return {hidden, shownInHidden};
}

void RecordingTradeView::didLoad()
{
    note(QStringLiteral("didLoad"));
    QVBaseTradeView::didLoad();
}

void RecordingTradeView::didAppear()
{
    note(QStringLiteral("didAppear"));
    QVBaseTradeView::didAppear();
}

void RecordingTradeView::didDisappear()
{
    note(QStringLiteral("didDisappear"));
    QVBaseTradeView::didDisappear();
}

void RecordingTradeView::reloadQuotaData()
{
    note(QStringLiteral("reloadQuotaData"));
    QVBaseTradeView::reloadQuotaData();
}

void RecordingTradeView::reloadTradeData()
{
    note(QStringLiteral("reloadTradeData"));
    QVBaseTradeView::reloadTradeData();
}

void RecordingTradeView::shouldClearTradeDataWithType(qint64 cause)
{
    note(QStringLiteral("shouldClearTradeDataWithType"));
    QVBaseTradeView::shouldClearTradeDataWithType(cause);
}

void RecordingTradeView::reloadClearTradeDataWithType(qint64 kind)
{
    note(QStringLiteral("reloadClearTradeDataWithType"));
    m_log->clearKinds.append(kind);
    QVBaseTradeView::reloadClearTradeDataWithType(kind);
}

void RecordingTradeView::reloadThemes()
{
    note(QStringLiteral("reloadThemes"));
    QVBaseTradeView::reloadThemes();
}

// The work holds the log, not the view: a work that ran after the view went would still show.
int RecordingTradeView::OnTradeRsponceNotify(CTradeResponse* response)
{
    handOverToMainQueue(response, [log = m_log](const pendrel::CTLRefPtr<CTradeReplyData>& reply) {
        log->replyTypes.append(reply->GetReplyType());
        log->repliesOnGuiThread.append(MainQueue::onGuiThread());
    });
    return QVBaseTradeView::OnTradeRsponceNotify(response);
}

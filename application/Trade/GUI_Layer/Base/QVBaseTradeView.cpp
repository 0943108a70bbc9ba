#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"

#include "Trade/UserManager.h"
#include "Trade/tools.h"

#include <QPointer>

QVBaseTradeView::QVBaseTradeView(QWidget* parent, const UserManager* users)
    : QVBaseView(parent)
    , m_users(users ? *users : UserManager::shareInstance())
{
    m_instanceID.take();
}

// Out of the routing tables first, so that whoever takes the id next never meets this view's
// replies.
QVBaseTradeView::~QVBaseTradeView()
{
    stopReplies();
    m_instanceID.giveBack();
}

QWidget* QVBaseTradeView::buildLayout(const QString& nibName, const TradeLayoutRegistry* bundle)
{
    return tools::loadFormNibName(nibName, bundle);
}

void QVBaseTradeView::didLoad()
{
    m_isDidLoad = true;
}

void QVBaseTradeView::didAppear()
{
    m_isTradeVisible = true;
    if (!m_isDidLoad)
        didLoad();
    else if (!m_users.getActiveUser())
        reloadClearTradeDataWithType(ClearKindReload);
    passOn([](QVBaseTradeView& nested) { nested.didAppear(); });
}

void QVBaseTradeView::didDisappear()
{
    m_isTradeVisible = false;
    passOn([](QVBaseTradeView& nested) { nested.didDisappear(); });
}

void QVBaseTradeView::reloadQuotaData()
{
    if (!m_isTradeVisible)
        return;
    passOn([](QVBaseTradeView& nested) { nested.reloadQuotaData(); });
}

void QVBaseTradeView::reloadTradeData()
{
    if (!m_isTradeVisible)
        return;
    reloadClearTradeDataWithType(ClearKindReload);
    passOn([](QVBaseTradeView& nested) { nested.reloadTradeData(); });
}

void QVBaseTradeView::shouldClearTradeDataWithType(qint64 cause)
{
    reloadClearTradeDataWithType(cause == ClearCauseAppClose ? ClearKindAppClose : ClearKindLogout);
    passOn([cause](QVBaseTradeView& nested) { nested.shouldClearTradeDataWithType(cause); });
}

void QVBaseTradeView::reloadClearTradeDataWithType(qint64)
{
}

void QVBaseTradeView::reloadThemes()
{
    passOn([](QVBaseTradeView& nested) { nested.reloadThemes(); });
}

int QVBaseTradeView::OnTradeRsponceNotify(CTradeResponse*)
{
    return 1;
}

void QVBaseTradeView::setJyBackgroundColor(const QColor& color)
{
    if (color == m_jyBackgroundColor)
        return;
    m_jyBackgroundColor = color;
    setBackgroundColor(color);
}

// The children as they were when the hook came, each checked when its turn comes: a hook may add
// nested views (the next hook reaches them), and hide or delete the ones after it.
void QVBaseTradeView::passOn(const std::function<void(QVBaseTradeView& nested)>& hook) const
{
    const QList<QVBaseTradeView*> children = findChildren<QVBaseTradeView*>(Qt::FindDirectChildrenOnly);
    const QList<QPointer<QVBaseTradeView>> nested(children.begin(), children.end());
    for (const QPointer<QVBaseTradeView>& view : nested) {
        if (view && view->parent() == this && !view->isHidden())
            hook(*view);
    }
}

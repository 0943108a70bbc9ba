#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Trade/HeldInstanceID.h"
#include "Trade/TradeResponceDispatch.h"

#include <QString>

#include <functional>
#include <memory>

class TradeLayoutRegistry;
class UserManager;

// The base of every trade view. It holds a request instance id from its creation to its
// destruction (it leaves the routing tables before it gives the id back), and receives the
// life-cycle hooks of the trade page, each of which it passes on to its shown nested trade views:
// its direct child widgets that are trade views and not hidden, in child order, and so on down.
//
// "Trade-visible" runs from didAppear to didDisappear and nothing else sets it. Subclasses that
// override a hook call this base's; they build their content in didLoad, which runs on the first
// didAppear, and empty what they show in reloadClearTradeDataWithType. Replies come on a
// trade-library thread; an override moves its work with handOverToMainQueue. GUI thread otherwise.
class QVBaseTradeView : public QVBaseView, public TradeResponceDispatch
{
    Q_OBJECT

public:
    // Causes of shouldClearTradeDataWithType.
    static constexpr qint64 ClearCauseLogout = 0;
    static constexpr qint64 ClearCauseAppClose = 1;
    // Kinds of reloadClearTradeDataWithType.
    static constexpr qint64 ClearKindLogout = 0;
    static constexpr qint64 ClearKindReload = 1;
    static constexpr qint64 ClearKindAppClose = 2;

    // The view asks the list for the active account (null: the shared list).
    explicit QVBaseTradeView(QWidget* parent = nullptr, const UserManager* users = nullptr);
    ~QVBaseTradeView() override;

    // The widget the layout of that name builds, when it is a View (or a subclass of it); else
    // null, and the built widget is deleted. A null registry means the shared one.
    template <class View = QVBaseTradeView>
    static View* loadFormNibName(const QString& nibName, const TradeLayoutRegistry* bundle = nullptr);

    virtual void didLoad();
    virtual void didAppear();
    virtual void didDisappear();
    virtual void reloadQuotaData();
    virtual void reloadTradeData();
    virtual void shouldClearTradeDataWithType(qint64 cause);
    // Nothing here.
    virtual void reloadClearTradeDataWithType(qint64 kind);
    virtual void reloadThemes();

    // The held id; a view holding none gets a fresh id for each call.
    qint64 getInstanceID() const { return m_instanceID.get(); }
    // Answers 1.
    int OnTradeRsponceNotify(CTradeResponse* response) override;

    QColor jyBackgroundColor() const { return m_jyBackgroundColor; }
    // A different colour is kept, painted as the background and the view repainted.
    void setJyBackgroundColor(const QColor& color);
    bool isTradeVisible() const { return m_isTradeVisible; }
    void setIsTradeVisible(bool visible) { m_isTradeVisible = visible; }
    bool isDidLoad() const { return m_isDidLoad; }
    void setIsDidLoad(bool didLoad) { m_isDidLoad = didLoad; }
    // Tells views of one class apart; "" at creation.
    QString viewName() const { return m_viewName; }
    void setViewName(const QString& name) { m_viewName = name; }

protected:
    // The account list the view reads; requests of the view go through its active account.
    const UserManager& tradeUsers() const { return m_users; }

private:
    static QWidget* buildLayout(const QString& nibName, const TradeLayoutRegistry* bundle);
    void passOn(const std::function<void(QVBaseTradeView& nested)>& hook) const;

    const UserManager& m_users;
    HeldInstanceID m_instanceID;
    bool m_isTradeVisible = false;
    bool m_isDidLoad = false;
    QColor m_jyBackgroundColor;
    QString m_viewName{QStringLiteral("")};
};

template <class View>
View* QVBaseTradeView::loadFormNibName(const QString& nibName, const TradeLayoutRegistry* bundle)
{
    std::unique_ptr<QWidget> built(buildLayout(nibName, bundle));
    auto* view = qobject_cast<View*>(built.get());
    if (view)
        built.release();
    return view;
}

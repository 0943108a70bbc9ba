#pragma once

#include "GUI_Layer/ViewController/个股控制器/个股/RelativeNewsDispatchData.h"
#include "GUI_Layer/ViewController/模型/NewsItem.h"
#include "GUI_Layer/ViewController/模型/NewsTreeItem.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageNewsList.h"

#include <QPointer>

#include <functional>
#include <memory>

class Endpoints;
class HttpClient;
class MacDataService;
class NotificationCenter;
class QTableView;
class QVBaseView;
class QuoteLoginService;
class RelativeNewsRequestModule;
class RelativeNewsTableModel;

// The news panel of the single-stock page: the stock's own news on the left (table flag 0) and
// its industry's or market's news on the right (flag 1), newest on top, labelled by the market.
// The news tree gives the address templates; a double-click hands the news page's address to
// myOpenURLBlock, which the page container sets. Only http and https addresses are handed on,
// since templates and feed links come from outside. Dates and "today" are judged in the market's
// zone (Asia/Shanghai) against the server's date.
//
// A click in one table posts "FocusDidChangedBetweenViews" with the table's object name (see
// FocusSender); once a selection has completed, a post from anywhere else deselects the other
// table or both.
//
// Contract: GUI thread only. Loading the view creates the two request modules, so the request
// operations load it first. The observation ends with the controller.
class RelativeNewsViewController : public PageNewsList, public RelativeNewsDispatchData
{
    Q_OBJECT

public:
    // Null members take the shared instances.
    struct Services
    {
        MacDataService* dataService = nullptr;
        HttpClient* http = nullptr;
        const Endpoints* endpoints = nullptr;
        QuoteLoginService* login = nullptr;
        NotificationCenter* notifications = nullptr;
    };


    static constexpr int GeGuTableFlag = 0;
    static constexpr int HangYeTableFlag = 1;

    explicit RelativeNewsViewController(QObject* parent = nullptr);
    explicit RelativeNewsViewController(const Services& services, QObject* parent = nullptr);
    ~RelativeNewsViewController() override;

    void viewDidLoad() override;
    void initAllObjects();
    void addNotificationForSelf();

    const OpenURLBlock& myOpenURLBlock() const { return m_myOpenURLBlock; }
    void setMyOpenURLBlock(OpenURLBlock block) override { m_myOpenURLBlock = std::move(block); }
    const QString& stockCode() const { return m_stockCode; }
    void setStockCode(const QString& code) override { m_stockCode = code; }
    const QString& market() const { return m_market; }
    // Relabels both lists.
    void setMarket(const QString& market) override;

    void requestForNewsTree() override;
    // Nothing while the code or the market is empty.
    void requestForNewsTable() override;
    // The left pane takes the view's whole width; the right one gets a zero frame.
    void hideRightView() override;

    void receiveRelativeNewsTreeData(const QList<NewsTreeItem>& items) override;
    void receiveRelativeNewsData(const QList<NewsItem>& items, int tableFlag) override;
    void failedOrNoData(int tableFlag) override;

    void geGuZixunTableDoubleClicked();
    void hangYeZixunTableDoubleClicked();
    void actionForTableSelected(QTableView* table);
    void actionForFoucsDidChange(const QVariant& object);
    void tableViewSelectionIsChanging();
    void tableViewSelectionDidChange();

    // Drops the rows whose time is "0".
    static QList<NewsItem> filterInvalidNews(const QList<NewsItem>& items);
    // False for index, index-futures, Hong Kong and US pages.
    bool isSingleStock() const;
    // "HH:mm" on the server's day, else "MM-dd".
    QString getDateFromDoubleNumber(const QString& time) const;
    // The address date, "yyyyMMdd".
    static QString getYYYYMMDDDate(const QString& time);
    void getURLS();

    // The first-column labels of the two lists for the current market.
    QString geGuLabel() const;
    QString hangYeLabel() const;

    QVBaseView* leftView() const;
    QVBaseView* rightView() const;
    QTableView* geGuZixunTableView() const;
    QTableView* hangYeZiXunTableView() const;
    RelativeNewsRequestModule* newsRMForTreeAndGeGu() const { return m_newsRMForTreeAndGeGu.get(); }
    RelativeNewsRequestModule* newsRMForHangYe() const { return m_newsRMForHangYe.get(); }
    const QList<NewsTreeItem>& newsTreeData() const { return m_newsTreeData; }
    // The rows in the order received; empty before the view loads.
    QList<NewsItem> newsDataGeGu() const;
    QList<NewsItem> newsDataHangYe() const;
    const QString& geGuZiXunURL() const { return m_geGuZiXunURL; }
    const QString& hangYeZiXunURL() const { return m_hangYeZiXunURL; }
    const QString& gongGaoURL() const { return m_gongGaoURL; }
    const QString& daPanJiePanURL() const { return m_daPanJiePanURL; }
    const QString& daPanYaoWenURL() const { return m_daPanYaoWenURL; }
    bool aRowIsSelected() const { return m_aRowIsSelected; }
    bool isGeGuTableHasData() const { return m_isGeGuTableHasData; }
    bool isHangYeTableHasData() const { return m_isHangYeTableHasData; }

protected:
    // The layout: two panes side by side, each filled by its table.
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* makeTable(QVBaseView* pane, RelativeNewsTableModel* model, const QString& name);
    void watchSelection(QTableView* table);
    void updateLabels();
    RelativeNewsTableModel* modelOfFlag(int tableFlag) const;
    QString geGuTemplate() const;
    QString hangYeTemplate() const;
    // The template filled for the row, with the stock code after "#code="; empty without one.
    QString pageAddress(const QString& addressTemplate, const NewsItem& item) const;
    // Hands on http and https addresses only.
    void openAddress(const QString& address) const;
    const NewsItem* selectedItem(QTableView* table, RelativeNewsTableModel* model) const;
    QTableView* tableOfViewport(QObject* watched) const;

    Services m_services;
    QuoteLoginService* m_login;
    NotificationCenter* m_center;
    OpenURLBlock m_myOpenURLBlock;
    QString m_stockCode;
    QString m_market;
    std::unique_ptr<RelativeNewsRequestModule> m_newsRMForTreeAndGeGu;
    std::unique_ptr<RelativeNewsRequestModule> m_newsRMForHangYe;
    QList<NewsTreeItem> m_newsTreeData;
    QString m_geGuZiXunURL;
    QString m_hangYeZiXunURL;
    QString m_gongGaoURL;
    QString m_daPanJiePanURL;
    QString m_daPanYaoWenURL;
    bool m_aRowIsSelected = false;
    bool m_isGeGuTableHasData = false;
    bool m_isHangYeTableHasData = false;
    // The table the mouse went down in; its selection is changing until the button comes up.
    QPointer<QTableView> m_pressedTable;

    // The layout's outlets; the view owns them.
    QPointer<QVBaseView> m_leftView;
    QPointer<QVBaseView> m_rightView;
    QPointer<QTableView> m_geGuZixunTableView;
    QPointer<QTableView> m_hangYeZiXunTableView;
    QPointer<RelativeNewsTableModel> m_geGuModel;
    QPointer<RelativeNewsTableModel> m_hangYeModel;
};

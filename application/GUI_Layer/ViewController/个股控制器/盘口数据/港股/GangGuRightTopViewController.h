/*
 * Declares the HK stock top panel controller with its fixed sizes and accessors to every widget
 * and table model it builds. The pointers stay null until layout() has run.
 */
#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopViewController.h"
#include "GangGuRightTopModel.h"

// Forward declarations are enough because the header only holds pointers to these types.
class QLabel;
class QScrollArea;
class QTableView;
class QVBaseView;
class GangGuRightTopTableModel;

// The top panel of the HK stock page: head, the self-stock button, the quote table (7 x 4) and
// the financial table (3 x 4), drawn from its GangGuRightTopModel. It has no forum button and no
// reset operation. Its look is fixed: both themes give the same colours.
class GangGuRightTopViewController : public RightTopViewController
{
    Q_OBJECT

public:
    // Minimum width of the panel's root widget.
    static constexpr int Width = 260;
    // Row height of the quote table; the table's height, and so its scroll area's fixed height,
    // follows from it.
    static constexpr int QuoteRowHeight = 19;
    // Row height of the financial table; its scroll area is sized the same way.
    static constexpr int FinancialRowHeight = 17;
    // Upper bound for the width of the stock name label in the head.
    static constexpr int NameWidthLimit = 160;

    explicit GangGuRightTopViewController(const RightTopPanelModel::Services& dataServices = {},
                                          const Services& services = {}, QObject* parent = nullptr);
    ~GangGuRightTopViewController() override;

    // The base's model seen as the HK panel model.
    GangGuRightTopModel& panelModel() const;

    QVBaseView* biaoTouView() const { return m_head.view; }
    QVBaseView* functionAreaView() const { return m_functionAreaView; }
    QVBaseView* quatoDataView() const { return m_quoteView; }
    QVBaseView* financialDataView() const { return m_financialView; }
    QScrollArea* quatoDataScrollView() const { return m_quoteScroll; }
    QScrollArea* financialDataScrollView() const { return m_financialScroll; }
    QLabel* stockNameTF() const { return m_head.name; }
    QLabel* stockCodeTF() const { return m_head.code; }
    QLabel* nowPriceTF() const { return m_head.price; }
    QLabel* zhangDieTF() const { return m_head.change; }
    QLabel* zhangFuTF() const { return m_head.changePercent; }
    QTableView* quatoDataTable() const { return m_quoteTable; }
    QTableView* financialDataTable() const { return m_financialTable; }
    GangGuRightTopTableModel* quatoDataModel() const { return m_quoteModel; }
    GangGuRightTopTableModel* financialDataModel() const { return m_financialModel; }

    // Builds the panel's widgets for the given controller; it is registered under this class's
    // name and fills the members below.
    static QWidget* layout(RightTopViewController& panel);

protected:
    void viewDidLoad() override;
    void modelChanged() override;
    void applyFixedLook() override;

private:
    // Builds one table area and stores its area, table and model in the members for the given
    // kind.
    QScrollArea* buildTableArea(QWidget* parent, GangGuRightTopModel::Table kind, int rowHeight);

    // Filled by makeHead during layout().
    HeadFields m_head{};
    QVBaseView* m_functionAreaView = nullptr;
    QVBaseView* m_quoteView = nullptr;
    QVBaseView* m_financialView = nullptr;
    QScrollArea* m_quoteScroll = nullptr;
    QScrollArea* m_financialScroll = nullptr;
    QTableView* m_quoteTable = nullptr;
    QTableView* m_financialTable = nullptr;
    GangGuRightTopTableModel* m_quoteModel = nullptr;
    GangGuRightTopTableModel* m_financialModel = nullptr;
    // Starts at 0, like the model's counter, so the first modelChanged reloads the tables only if
    // the counter has already moved; the table models fill themselves when they are built.
    int m_shownReloads = 0;
};

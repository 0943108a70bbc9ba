#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"

#include <QColor>

#include <memory>

class CTradeDataTableNew;
class JYTextField;
class JYWuDangModel;
class JYWuDangTableView;
class configmanager;

// The five-level quote panel of the order view: a head of the latest price, the change and the
// change percentage over the ask table (level 5 at the top) and the bid table (level 1 at the
// top), drawn from its model. In buy mode the locked price level marks an ask row, in sell mode
// a bid row; the marks stay through later replies and skin changes. Redraws write only what differs from what is
// shown; headWriteCount counts the head's writes (the rows count their own), for tests.
//
// GUI thread only, but for resetAllData, which any thread may call: off the GUI thread it
// queues the reset and the redraw there and returns at once, so the model is only ever touched
// on the GUI thread.
class JYWuDangView : public QVBaseTradeView
{
    Q_OBJECT

public:
    static const QString LayoutName;

    // A null config means the shared one.
    explicit JYWuDangView(QWidget* parent = nullptr, const configmanager* config = nullptr);
    ~JYWuDangView() override;

    bool isMai() const { return m_isMai; }
    void setIsMai(bool isMai) { m_isMai = isMai; }

    // The skin, an empty model, and the lock mark of the mode's lock setting.
    void didLoad() override;
    // Fills the model from the code query's reply table (its columns take the code's price
    // decimals) and redraws.
    void setTableData(CTradeDataTableNew& table);
    void resetAllData();
    // Level 0 (or one without a row) marks nothing: every badge shows its level.
    void setLockPrice(int level, bool isMairu);
    JYWuDangModel& getJywdModel() { return *m_model; }
    void upDataUI();
    void reloadThemes() override;
    void upThemes();

    // Rows of the table: its side's row count; 5 for a table of neither side.
    int numberOfRowsInTableView(const JYWuDangTableView* table) const;
    // Binds every row of the table to its side's row model of the same index.
    void reloadTable(JYWuDangTableView* table);

    QVBaseTradeView* headView() const { return m_headView; }
    QVBaseTradeView* buyWuDangBaseView() const { return m_buyWuDangBaseView; }
    QVBaseTradeView* sellWuDangBaseView() const { return m_sellWuDangBaseView; }
    JYWuDangTableView* buyWuDangTableView() const { return m_buyWuDangTableView; }
    JYWuDangTableView* sellWuDangtableView() const { return m_sellWuDangtableView; }
    JYTextField* headLeftLabel() const { return m_headLeftLabel; }
    JYTextField* headMiddleLabel() const { return m_headMiddleLabel; }
    JYTextField* headRightLabel() const { return m_headRightLabel; }
    QColor headLabelTextColor() const { return m_headLabelTextColor; }
    int headWriteCount() const { return m_headWriteCount; }

private:
    void buildLayout();
    void setHeadText(JYTextField* label, const QString& text);
    void setHeadColor(const QColor& color);
    QColor headColorForChange() const;
    void resetAndRedraw();
    void markBadges();

    const configmanager* m_config;
    bool m_isMai = false;
    // The lock last marked, kept for a skin change.
    int m_lockLevel = 0;
    bool m_lockIsMairu = false;
    QVBaseTradeView* m_headView = nullptr;
    QVBaseTradeView* m_buyWuDangBaseView = nullptr;
    QVBaseTradeView* m_sellWuDangBaseView = nullptr;
    JYWuDangTableView* m_buyWuDangTableView = nullptr;
    JYWuDangTableView* m_sellWuDangtableView = nullptr;
    JYTextField* m_headLeftLabel = nullptr;
    JYTextField* m_headMiddleLabel = nullptr;
    JYTextField* m_headRightLabel = nullptr;
    QColor m_headLabelTextColor;
    std::unique_ptr<JYWuDangModel> m_model;
    int m_headWriteCount = 0;
};

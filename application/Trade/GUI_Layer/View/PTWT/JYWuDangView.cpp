/*
 * Assembles the five-level quote panel: a head of three fitted labels for the latest price, the
 * change and the percent, then the ask table above the bid table, each inside a bordered base
 * view. Data enter through setTableData or resetAllData and go into JYWuDangModel, and upDataUI
 * then pushes the model's display texts and row models into the labels and cells. setLockPrice
 * records which level is locked and for which side; markBadges writes lock or number badge names
 * into the model's shared rows before each redraw. Skin changes rerun upThemes, which reapplies
 * colours, borders and badges and forces the head colour to be written again.
 */
#include "Trade/GUI_Layer/View/PTWT/JYWuDangView.h"

#include "Platform/MainQueue.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYTextField.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangCellModel.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangLabel.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangModel.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangTableView.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangTableViewCell.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/configmanager.h"
#include "Trade/tools.h"
#include "Platform/InjectedOrShared.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QString JYWuDangView::LayoutName = u"JYWuDangView"_s;

namespace {

constexpr int PanelWidth = 230;
constexpr int HeadHeight = 36;
constexpr int HeadFontSize = 14;

// Registering during static initialisation lets the layout registry create this view from
// LayoutName alone.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(JYWuDangView::LayoutName, [] { return new JYWuDangView; });
    return true;
}();

// A table inside its base view.
JYWuDangTableView* tableIn(QVBaseTradeView* base)
{
    auto* table = new JYWuDangTableView(base);
    auto* layout = new QVBoxLayout(base);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    return table;
}

// Every row of the side gets its number badge, but the row of the locked level, which gets the
// lock badge.
void markSide(const JYWuDangModel::Rows& rows, const QString& numberImage, const QString& lockImage, int lockedLevel,
              bool buySide)
{
    // Example: on the ask side with lockedLevel 2, row 3 is level 2 and gets the lock image with
    // "2"; the other rows get number images.
    for (int row = 0; row < rows.size(); ++row) {
        const int level = JYWuDangModel::levelOfRow(row, buySide);
        rows[row]->setDangWeiImageName(
            JYWuDangModel::badgeName(level == lockedLevel ? lockImage : numberImage, level));
    }
}

} // namespace

JYWuDangView::JYWuDangView(QWidget* parent, const configmanager* config)
    : QVBaseTradeView(parent)
    , m_config(config)
    , m_model(std::make_unique<JYWuDangModel>())
{
    buildLayout();
    // Resetting in the constructor makes the model build its rows straight away, so badges and
    // cells have rows to bind before any data arrive.
    m_model->resetAllData();
}

JYWuDangView::~JYWuDangView() = default;

void JYWuDangView::buildLayout()
{
    setMinimumWidth(PanelWidth);
    m_headView = new QVBaseTradeView(this);
    m_headView->setFixedHeight(HeadHeight);
    m_headLeftLabel = JYWuDangLabel::make(m_headView, HeadFontSize, Qt::AlignCenter);
    m_headMiddleLabel = JYWuDangLabel::make(m_headView, HeadFontSize, Qt::AlignCenter);
    m_headRightLabel = JYWuDangLabel::make(m_headView, HeadFontSize, Qt::AlignCenter);
    auto* head = new QHBoxLayout(m_headView);
    head->setContentsMargins(4, 0, 4, 2);
    head->setSpacing(2);
    for (JYTextField* label : {m_headLeftLabel, m_headMiddleLabel, m_headRightLabel})
        head->addWidget(label, 1);

    m_sellWuDangBaseView = new QVBaseTradeView(this);
    m_sellWuDangtableView = tableIn(m_sellWuDangBaseView);
    m_buyWuDangBaseView = new QVBaseTradeView(this);
    m_buyWuDangTableView = tableIn(m_buyWuDangBaseView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_headView);
    layout->addWidget(m_sellWuDangBaseView);
    layout->addWidget(m_buyWuDangBaseView);
    // The stretch keeps the head and the tables packed at the top when the panel is taller than
    // their fixed heights.
    layout->addStretch(1);
}

void JYWuDangView::didLoad()
{
    QVBaseTradeView::didLoad();
    upThemes();
    m_model->resetAllData();
    const configmanager& config = injectedOrShared(m_config, &configmanager::shareInstance);
    const QString lockKey = m_isMai ? u"WT_BUY_LOCKPRICE"_s : u"WT_SELL_LOCKPRICE"_s;
    // The lock level comes from the system config and defaults to 0. Rows hold levels 1 to 5, so 0
    // matches none of them and no lock badge shows.
    setLockPrice(int(config.GetConfigValue(u"system"_s, lockKey, 0u)), m_isMai);
}

void JYWuDangView::setTableData(CTradeDataTableNew& table)
{
    m_model->fillWithTable(table, m_config);
    upDataUI();
}

void JYWuDangView::resetAllData()
{
    // Off the GUI thread the reset is posted to the main queue, and the QPointer guard skips it if
    // the view has been destroyed before it runs.
    if (MainQueue::onGuiThread()) {
        resetAndRedraw();
        return;
    }
    MainQueue::post([view = QPointer<JYWuDangView>(this)] {
        if (view)
            view->resetAndRedraw();
    });
}

void JYWuDangView::resetAndRedraw()
{
    m_model->resetAllData();
    upDataUI();
}

void JYWuDangView::setLockPrice(int level, bool isMairu)
{
    // The badges are marked in the model rows before the redraw, so the cells show the new lock.
    m_lockLevel = level;
    m_lockIsMairu = isMairu;
    markBadges();
    upDataUI();
}

// A buying order locks to an ask level, a selling order to a bid level. The badge names carry
// the skin, so a skin change marks the rows again.
void JYWuDangView::markBadges()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // Passing 0 as the locked level for the other side leaves all of that side's rows with number
    // badges.
    markSide(m_model->buyAllCellModelArray(), skin.jyWuDang_ImageView_BuyNumber_BgPic(),
             skin.jyWuDang_ImageView_BuyLock_BgPic(), m_lockIsMairu ? 0 : m_lockLevel, true);
    markSide(m_model->sellAllCellModelArray(), skin.jyWuDang_ImageView_SellNumber_BgPic(),
             skin.jyWuDang_ImageView_SellLock_BgPic(), m_lockIsMairu ? m_lockLevel : 0, false);
}

void JYWuDangView::upDataUI()
{
    setHeadText(m_headLeftLabel, m_model->displayNowPrice());
    setHeadText(m_headMiddleLabel, m_model->displayZdfd());
    setHeadText(m_headRightLabel, m_model->displayZdPercent());
    // The head colour follows the sign of the raw change, so an empty or unchanged change stays
    // neutral.
    setHeadColor(headColorForChange());
    reloadTable(m_sellWuDangtableView);
    reloadTable(m_buyWuDangTableView);
}

void JYWuDangView::setHeadText(JYTextField* label, const QString& text)
{
    // An empty text leaves the label's current text in place, and an equal text skips the refit
    // and the write count.
    if (tools::isNilOrEmpty(text) || label->text() == text)
        return;
    label->setAutomaticFontWithTitle(text);
    ++m_headWriteCount;
}

void JYWuDangView::setHeadColor(const QColor& color)
{
    if (color == m_headLabelTextColor)
        return;
    m_headLabelTextColor = color;
    for (JYTextField* label : {m_headLeftLabel, m_headMiddleLabel, m_headRightLabel}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Text, color);
        label->setPalette(palette);
    }
    ++m_headWriteCount;
}

QColor JYWuDangView::headColorForChange() const
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    const double change = m_model->zdfd().toDouble();
    if (change > 0)
        return skin.jyWuDang_Label_Red_TextColor();
    if (change < 0)
        return skin.jyWuDang_Label_Green_TextColor();
    return skin.laber_TextColor();
}

int JYWuDangView::numberOfRowsInTableView(const JYWuDangTableView* table) const
{
    if (table == m_sellWuDangtableView)
        return int(m_model->sellAllCellModelArray().size());
    if (table == m_buyWuDangTableView)
        return int(m_model->buyAllCellModelArray().size());
    return JYWuDangTableView::RowCount;
}

void JYWuDangView::reloadTable(JYWuDangTableView* table)
{
    // Any table other than the sell table reads the buy rows.
    const JYWuDangModel::Rows& rows =
        table == m_sellWuDangtableView ? m_model->sellAllCellModelArray() : m_model->buyAllCellModelArray();
    // Both limits are checked, so a row list shorter than five blanks the remaining cells instead
    // of indexing past its end.
    const int count = numberOfRowsInTableView(table);
    for (int row = 0; row < JYWuDangTableView::RowCount; ++row) {
        const bool bound = row < count && row < rows.size();
        table->cellAt(row)->refreshCell(bound ? rows[row].get() : nullptr);
    }
}

void JYWuDangView::reloadThemes()
{
    QVBaseTradeView::reloadThemes();
    upThemes();
}

// The head takes the new skin's colour of the change it shows, the badges the new skin's images
// of the lock in force.
void JYWuDangView::upThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    setJyBackgroundColor(skin.jyWuDang_View_Main_BgColor());
    for (QVBaseTradeView* area : {m_headView, m_sellWuDangBaseView, m_buyWuDangBaseView}) {
        area->setJyBackgroundColor(skin.jyWuDang_View_Main_BgColor());
        area->setLeftBorder(true);
        area->setRightBorder(true);
        area->setBorderWidth(skin.border_main_Width());
        area->setBorderColor(skin.broder_main_Color());
    }
    m_headView->setBottomBorder(true);
    // Badges are marked before the tables reload, so the cells load the new skin's badge images.
    markBadges();
    for (JYWuDangTableView* table : {m_sellWuDangtableView, m_buyWuDangTableView}) {
        table->setBackgroundColor(skin.tableView_BgColor());
        table->setGridColor(skin.tableView_GridColor());
        reloadTable(table);
    }
    // Clearing the cache makes the following setHeadColor rewrite the palettes even when the
    // colour equals the one applied before.
    m_headLabelTextColor = QColor();
    setHeadColor(headColorForChange());
}

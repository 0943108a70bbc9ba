/*
 * Builds the account information view's widget tree in code. build sizes the view, then stacks
 * three full-width bands from the bottom up: the bar menu, the asset table area and the name head.
 * Frames are given with a bottom-left origin. Each widget is named by a header constant so the
 * owning view can find it by that name. The small helpers make named areas, labels and button
 * cells and place them through FrameConversion. band adds the resizing rule that follows the
 * parent's width and keeps each band's distance to the top.
 */
#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoItemViewLayout.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Platform/AutoresizingMask.h"
#include "Platform/FrameConversion.h"
#include "Trade/GUI_Layer/Base/NamedWidget.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace JYUserInfoItemViewLayout {

namespace {

constexpr int AssetRows = 7;
constexpr int HeadHeight = 36;
// 7 rows of 22 make a 154-high table; the 10-pixel margin below it makes the table area 164 high.
constexpr int TableHeight = AssetRows * RowHeight;
constexpr int TableBottomMargin = 10;
constexpr int TableAreaHeight = TableHeight + TableBottomMargin;
constexpr int BarHeight = 30;
constexpr int CaptionX = 10;
constexpr int CaptionWidth = 70;
constexpr int CellWidth = 70;
constexpr int InfoButtonSide = 16;

QVBaseView* area(QWidget* parent, QLatin1StringView name, const QRectF& frame)
{
    auto* view = named(new QVBaseView(parent), name);
    FrameConversion::place(view, frame);
    return view;
}

// An area across the parent at that height from its bottom, kept at its distance to the top.
QVBaseView* band(QWidget& parent, QLatin1StringView name, int y, int height)
{
    QVBaseView* strip = area(&parent, name, QRectF(0, y, Width, height));
    AutoresizingMask::set(strip, AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleBottomMargin);
    return strip;
}

QLabel* caption(QWidget* parent, QLatin1StringView name, const QString& text, const QRectF& frame)
{
    auto* label = named(new QLabel(text, parent), name);
    FrameConversion::place(label, frame);
    return label;
}

// A bordered cell of a bar holding one button that fills it.
void buttonCell(QWidget* bar, QLatin1StringView cellName, QLatin1StringView buttonName, const QString& title,
                const QRectF& frame)
{
    QVBaseView* cell = area(bar, cellName, frame);
    auto* button = named(new WTButton(cell), buttonName);
    button->setText(title);
    AutoresizingMask::fill(button, cell);
}

QLabel* barCaption(QWidget* bar, QLatin1StringView name, const QString& text)
{
    // In a 30-high bar the 20-high label at y 5 leaves 5 above and below, so it sits centred; it
    // ends at x 80, where every bar's cells begin.
    return caption(bar, name, text, QRectF(CaptionX, 5, CaptionWidth, 20));
}

// Hidden until the link is lost; the head's bottom border stays in sight below it.
void buildLinkLost(QWidget& head)
{
    QVBaseView* lost = area(&head, LinkLostView, QRectF(0, 1, Width, HeadHeight - 1));
    AutoresizingMask::set(lost, AutoresizingMask::FlexibleWidth);
    caption(lost, LinkLostLabel, u"交易连接已断开"_s, QRectF(10, 7, 110, 20));
    auto* reconnect = named(new WTButton(lost), ReconnectBtn);
    reconnect->setText(u"重新连接"_s);
    // At x 140 and 70 wide it ends 10 short of the right edge; the flexible left margin keeps that
    // gap as the width grows.
    FrameConversion::place(reconnect, QRectF(Width - 80, 5, 70, 24));
    AutoresizingMask::set(reconnect, AutoresizingMask::FlexibleLeftMargin);
    lost->hide();
}

void buildHead(QWidget& view, int y)
{
    QVBaseView* head = band(view, HeadBaseView, y, HeadHeight);
    caption(head, AQsNameTF, u"- -"_s, QRectF(10, 8, 80, 20));
    caption(head, ACutLineTF, u"|"_s, QRectF(90, 8, 12, 20))->setAlignment(Qt::AlignCenter);
    caption(head, AUserNameTF, u"- -"_s, QRectF(104, 8, 106, 20));
    buildLinkLost(*head);
}

QTableWidget* assetTable(QWidget* parent)
{
    auto* table = named(new QTableWidget(0, 2, parent), TbZiChanData);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(RowHeight);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, TitleColumnWidth);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setFrameShape(QFrame::NoFrame);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // At y 10 and 154 high in the 164-high area, the table's top meets the area's top and the
    // margin stays below it.
    FrameConversion::place(table, QRectF(0, TableBottomMargin, Width, TableHeight));
    AutoresizingMask::set(table, AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleBottomMargin);
    return table;
}

void buildTableArea(QWidget& view, int y)
{
    QVBaseView* down = band(view, DownBaseView, y, TableAreaHeight);
    assetTable(down);
    // At the right end of the title of today's profit.
    const int infoTop = TodayProfitRow * RowHeight + (RowHeight - InfoButtonSide) / 2;
    auto* info = named(new WTButton(down), TodayYingkuiInfoButton);
    // Turned into a bottom-left y: 164 − 69 − 16 = 79; x = 90 − 16 − 4 = 70 leaves a 4-pixel gap
    // before the value column.
    FrameConversion::place(info, QRectF(TitleColumnWidth - InfoButtonSide - 4, TableAreaHeight - infoTop - InfoButtonSide,
                                        InfoButtonSide, InfoButtonSide));
    // raise keeps the button above the overlapping sibling table so clicks reach it.
    info->raise();
}

void buildRiskBar(QWidget& menu, int y)
{
    QVBaseView* bar = band(menu, RiskLevelBaseView, y, BarHeight);
    barCaption(bar, RiskLevelLabel, u"风险测评"_s);
    // Caption 10–80, result 80–150 and test button 150–220 fill the 220-wide bar; the transfer bar
    // uses the same columns.
    QVBaseView* result = area(bar, RiskLevelResultView, QRectF(80, 0, CellWidth, BarHeight));
    caption(result, RiskLevelResultLabel, u"当前等级"_s, QRectF(0, 5, CellWidth, 20))->setAlignment(Qt::AlignCenter);
    buttonCell(bar, RiskTestView, RiskTestBtn, u"－－"_s, QRectF(150, 0, CellWidth, BarHeight));
}

void buildTransferBar(QWidget& menu, int y)
{
    QVBaseView* bar = band(menu, YzzzBaseView, y, BarHeight);
    barCaption(bar, ZhuangZhangLabel, u"银证转账"_s);
    buttonCell(bar, ZhuangZhangView, ZhuanZhangButton, u"转账"_s, QRectF(80, 0, CellWidth, BarHeight));
    buttonCell(bar, LiuShuiView, LiuShuiButton, u"转账流水"_s, QRectF(150, 0, CellWidth, BarHeight));
}

void buildSettingsBar(QWidget& menu, int y)
{
    QVBaseView* bar = band(menu, ZhszBaseView, y, BarHeight);
    barCaption(bar, UserSetLabel, u"账户设置"_s);
    buttonCell(bar, ModifyPwdBtnView, ModifyPwdBtn, u"修改密码"_s, QRectF(80, 0, Width - 80, BarHeight));
}

// Every area below the table: the last row holds help and logout.
void buildMenu(QWidget& view, bool withRiskRow, int height)
{
    QVBaseView* menu = band(view, DownBtnMenuBaseView, 0, height);
    buttonCell(menu, HelpView, HelpBtn, u"帮助"_s, QRectF(0, 0, Width / 2, BarHeight));
    buttonCell(menu, LoginOutView, LogoutBtn, u"退出登录"_s, QRectF(Width / 2, 0, Width / 2, BarHeight));
    // Bars stack upwards 30 apart, so the risk bar, when present, is the menu's topmost row.
    buildSettingsBar(*menu, BarHeight);
    buildTransferBar(*menu, 2 * BarHeight);
    if (withRiskRow)
        buildRiskBar(*menu, 3 * BarHeight);
}

} // namespace

void build(QWidget& view, bool withRiskRow)
{
    // 90 high with three bars or 120 with four, so the view is 36 + 164 + 90 = 290 high, or 320
    // with the risk row.
    const int barsHeight = (withRiskRow ? 4 : 3) * BarHeight;
    // Sized before anything is placed, because each bottom-left frame below is measured against
    // this height.
    view.resize(Width, HeadHeight + TableAreaHeight + barsHeight);
    buildMenu(view, withRiskRow, barsHeight);
    buildTableArea(view, barsHeight);
    buildHead(view, barsHeight + TableAreaHeight);
}

} // namespace JYUserInfoItemViewLayout

/*
 * Builds the order page's widgets straight into the given view. The form's captions, fields and
 * buttons are placed at fixed pixel positions on eight rows. A horizontal layout reserves the
 * form's width on the left, then holds the five-level panel's fixed-width area and the chart area,
 * which takes the remaining width. The form widgets are never added to a layout, so the layout
 * moves only the two areas beside them and leaves the form's geometry alone. The chart area stacks
 * the index title over the graph's area in its own column, and build returns the outlets so the
 * view reaches each widget without looking it up.
 */
#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiViewLayout.h"

#include "Trade/GUI_Layer/Base/NamedWidget.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/CodeSelectView.h"
#include "Trade/GUI_Layer/Controls/FormatterForPrice.h"
#include "Trade/GUI_Layer/Controls/JYTextField.h"
#include "Trade/GUI_Layer/Controls/NumberFormatterForStockCode.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace JYMaiMaiViewLayout {

namespace {

// Form geometry in pixels: rows are RowStep apart, and each control on a row is RowHeight high or
// centred in it.
constexpr int Margin = 14;
constexpr int CaptionWidth = 62;
constexpr int FieldX = 80;
constexpr int FieldWidth = 90;
constexpr int RowHeight = 24;
constexpr int FirstRowY = 14;
constexpr int RowStep = 34;
constexpr int SmallButton = 22;
constexpr int SwitchWidth = 44;
// FormRight leaves 10 pixels of the 250-pixel form free on the right, so it is 240.
constexpr int FormRight = FormWidth - 10;
constexpr int ActionHeight = 30;
constexpr int TitleHeight = 26;

// Top of a form row: row 0 (side) at 14, row 2 (price) at 82, row 7 (reset and order) at 252.
int rowY(int row)
{
    return FirstRowY + row * RowStep;
}

// A caption at column x of a row is 62 pixels wide unless the caller passes a width; the limit
// captions pass 30.
QLabel* caption(QWidget* view, const QString& name, const QString& text, int x, int row, int width = CaptionWidth)
{
    auto* label = named(new QLabel(text, view), name);
    label->setGeometry(x, rowY(row), width, RowHeight);
    return label;
}

// Every input field starts at FieldX, 80, so the code, price and amount fields line up under each
// other.
JYTextField* field(QWidget* view, const QString& name, int row, int width = FieldWidth)
{
    auto* edit = named(new JYTextField(view), name);
    edit->setGeometry(FieldX, rowY(row), width, RowHeight);
    return edit;
}

// A text that only shows: no frame, no editing, no focus.
JYTextField* display(QWidget* view, const QString& name, int x, int row, int width)
{
    auto* shown = named(new JYTextField(view), name);
    shown->setGeometry(x, rowY(row), width, RowHeight);
    shown->setReadOnly(true);
    shown->setFrame(false);
    shown->setFocusPolicy(Qt::NoFocus);
    shown->setText(u"- -"_s);
    return shown;
}

// With Qt::NoFocus a click on a button does not take the keyboard focus.
WTButton* button(QWidget* view, const QString& name, const QString& title, const QRect& frame)
{
    auto* made = named(new WTButton(view), name);
    made->setText(title);
    made->setGeometry(frame);
    made->setFocusPolicy(Qt::NoFocus);
    return made;
}

// Minus, plus and lock after a field.
void steppers(QWidget* view, int row, const QString& prefix, Outlets& outlets, WTButton* Outlets::*sub,
              WTButton* Outlets::*add, WTButton* Outlets::*lock)
{
    // The 22-pixel buttons are centred in the 24-pixel row, so y is one below the row's top. They
    // start 4 pixels after the field's end at 80 + 90: minus at 174, plus at 198 and lock at 222,
    // ending at 244 inside the 250-pixel form. The member pointers let one helper fill the three
    // outlets of either row.
    const int y = rowY(row) + (RowHeight - SmallButton) / 2;
    int x = FieldX + FieldWidth + 4;
    outlets.*sub = button(view, prefix + u"SubButton"_s, QString(), QRect(x, y, SmallButton, SmallButton));
    x += SmallButton + 2;
    outlets.*add = button(view, prefix + u"AddButton"_s, QString(), QRect(x, y, SmallButton, SmallButton));
    x += SmallButton + 2;
    outlets.*lock = button(view, prefix + u"LockButton"_s, QString(), QRect(x, y, SmallButton, SmallButton));
}

void buildForm(QVBaseTradeView* view, Outlets& outlets)
{
    outlets.maiMaiChangeLabel = caption(view, u"maiMaiChangeLabel"_s, u"买卖方向"_s, Margin, 0);
    // The same one-pixel offset as the steppers centres the 22-pixel switch in its row.
    outlets.maiMaiChangeBtn = button(view, u"maiMaiChangeBtn"_s, QString(),
                                     QRect(FieldX, rowY(0) + 1, SwitchWidth, SmallButton));
    outlets.codeLabel = caption(view, u"codeLabel"_s, u"证券代码"_s, Margin, 1);
    // The ground is made before the code field, at the same rectangle, so the field, as the later
    // sibling, is drawn over it.
    outlets.codeSelectView = named(new CodeSelectView(view), u"codeSelectView"_s);
    outlets.codeSelectView->setGeometry(FieldX, rowY(1), FieldWidth, RowHeight);
    outlets.stockCodeTextField = field(view, u"stockCodeTextField"_s, 1);
    outlets.stockCodeTextField->setValidator(new NumberFormatterForStockCode(outlets.stockCodeTextField));
    // The name runs from just past the code field to FormRight: 174 to 240, which is 66 pixels.
    const int nameX = FieldX + FieldWidth + 4;
    outlets.stockNameLabel = display(view, u"stockNameLabel"_s, nameX, 1, FormRight - nameX);
    outlets.priceLabel = caption(view, u"priceLabel"_s, u"委托价格"_s, Margin, 2);
    outlets.jiaGeTextField = field(view, u"jiaGeTextField"_s, 2);
    outlets.jiaGeTextField->setValidator(new FormatterForPrice(outlets.jiaGeTextField));
    steppers(view, 2, u"jiaGe"_s, outlets, &Outlets::jiaGeSubButton, &Outlets::jiaGeAddButton,
             &Outlets::jiaGeLockButton);
    // The limits row: 跌停 at 14 with its price button at 46 to 116, and 涨停 at 130 with its button
    // at 162 to 232.
    outlets.downLimitPriceLabel = caption(view, u"downLimitPriceLabel"_s, u"跌停"_s, Margin, 3, 30);
    outlets.downLimitPrice = button(view, u"downLimitPrice"_s, u"- -"_s, QRect(Margin + 32, rowY(3), 70, RowHeight));
    outlets.upLimitPriceLabel = caption(view, u"upLimitPriceLabel"_s, u"涨停"_s, 130, 3, 30);
    outlets.upLimitPrice = button(view, u"upLimitPrice"_s, u"- -"_s, QRect(162, rowY(3), 70, RowHeight));
    outlets.tfTipCanBuySell = button(view, u"tfTipCanBuySell"_s, u"可买(股):- -"_s,
                                     QRect(FieldX, rowY(4), FormRight - FieldX, RowHeight));
    outlets.numberLabel = caption(view, u"numberLabel"_s, u"委托数量"_s, Margin, 5);
    outlets.shuliangTextField = field(view, u"shuliangTextField"_s, 5);
    steppers(view, 5, u"shuliang"_s, outlets, &Outlets::shuliangSubButton, &Outlets::shuliangAddButton,
             &Outlets::shuliangLockButton);
    outlets.consultMoneyLabel = caption(view, u"consultMoneyLabel"_s, u"参考金额"_s, Margin, 6);
    outlets.allMoneyLabel = display(view, u"allMoneyLabel"_s, FieldX, 6, FormRight - FieldX);
    // The action buttons sit 8 pixels below row 7, at y 260, and end at 290 within the 310-pixel
    // height. Reset takes 14 to 84 and the order button 94 to 240.
    const int actionY = rowY(7) + 8;
    outlets.clearButton = button(view, u"clearButton"_s, u"重填"_s, QRect(Margin, actionY, 70, ActionHeight));
    outlets.okMaiMaiButton = button(view, u"okMaiMaiButton"_s, u"确定买入"_s,
                                    QRect(Margin + 80, actionY, FormRight - Margin - 80, ActionHeight));
}

// The index title over the chart, both resizing with the area.
void buildChartArea(QVBaseTradeView* view, Outlets& outlets)
{
    outlets.fenshiBaseView = named(new QVBaseTradeView(view), u"fenshiBaseView"_s);
    outlets.fenshiBaseView->setMinimumWidth(ChartMinimumWidth);
    outlets.fenshiIndexTitleView = named(new QVBaseTradeView(outlets.fenshiBaseView), u"fenshiIndexTitleView"_s);
    outlets.fenshiIndexTitleView->setFixedHeight(TitleHeight);
    outlets.fenshiGraphBaseView = named(new QVBaseTradeView(outlets.fenshiBaseView), u"fenshiGraphBaseView"_s);
    auto* column = new QVBoxLayout(outlets.fenshiBaseView);
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);
    column->addWidget(outlets.fenshiIndexTitleView);
    // The title keeps its fixed 26 pixels, and stretch 1 gives the graph's area all the remaining
    // height.
    column->addWidget(outlets.fenshiGraphBaseView, 1);
}

} // namespace

Outlets build(QVBaseTradeView* view)
{
    Outlets outlets;
    // The minimum is 250 + 232 + 300 = 782 by 310, so the chart area cannot be squeezed below its
    // own minimum.
    view->setMinimumSize(FormWidth + WuDangWidth + ChartMinimumWidth, Height);
    buildForm(view, outlets);
    outlets.wuDangBaseViewForWuDangView = named(new QVBaseTradeView(view), u"wuDangBaseViewForWuDangView"_s);
    outlets.wuDangBaseViewForWuDangView->setFixedWidth(WuDangWidth);
    buildChartArea(view, outlets);
    // The spacing keeps the form's 250 pixels free of the layout's widgets, because the form's
    // children keep their absolute geometry. The panel stays 232 wide, and the chart area, with
    // stretch 1, takes the rest.
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(FormWidth);
    row->addWidget(outlets.wuDangBaseViewForWuDangView);
    row->addWidget(outlets.fenshiBaseView, 1);
    return outlets;
}

} // namespace JYMaiMaiViewLayout

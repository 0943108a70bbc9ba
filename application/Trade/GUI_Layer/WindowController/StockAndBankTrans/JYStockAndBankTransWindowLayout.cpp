/*
 * Builds the widget tree of the bank-transfer window and registers it with TradeLayoutRegistry
 * under Name while static objects are initialised. build() makes a fixed-size JYBaseWindow whose
 * content view gets a left input panel of six caption-and-control rows and an OK button. Each
 * widget carries the outlet name from the header, so the window controller finds the widgets by
 * name. The area right of LeftWidth is left for the transfer list.
 */
#include "Trade/GUI_Layer/WindowController/StockAndBankTrans/JYStockAndBankTransWindowLayout.h"

#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemeFrame.h"
#include "Trade/GUI_Layer/Base/NamedWidget.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/TradeLayoutRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace JYStockAndBankTransWindowLayout {

namespace {

constexpr int ContentWidth = 880;
constexpr int ContentHeight = 330;
constexpr int LeftWidth = 280;
constexpr int LabelX = 16;
constexpr int LabelWidth = 76;
constexpr int InputX = 100;
constexpr int InputWidth = 160;
constexpr int RowHeight = 26;
constexpr int FirstRowY = 24;
constexpr int RowSpacing = 42;
constexpr int SwitchWidth = 150;
constexpr int SwitchHeight = 30;
constexpr int OkY = 280;
constexpr int OkHeight = 32;

int rowY(int row)
{
    // Rows are RowSpacing apart from FirstRowY; for example row 3 (the amount) starts at 24 + 3 ×
    // 42 = 150 and row 5 at 234, so its 26-pixel field ends at 260, above the OK button at OkY
    // 280.
    return FirstRowY + row * RowSpacing;
}

void addCaption(QWidget* panel, QLatin1StringView name, const QString& caption, int row)
{
    auto* label = named(new QLabel(caption, panel), name);
    // The caption spans x 16 to 92 and is right-aligned, so its text ends 8 pixels before the
    // input column at InputX 100.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(LabelX, rowY(row), LabelWidth, RowHeight);
}

void addComboBox(QWidget* panel, QLatin1StringView name, int row)
{
    auto* box = named(new QComboBox(panel), name);
    // The user can type into the box, but NoInsert keeps typed text from being added as a new
    // item.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(InputX, rowY(row), InputWidth, RowHeight);
}

void addField(QWidget* panel, QLatin1StringView name, bool secure, int row)
{
    auto* field = named(new QLineEdit(panel), name);
    if (secure)
        field->setEchoMode(QLineEdit::Password);
    field->setGeometry(InputX, rowY(row), InputWidth, RowHeight);
}

QWidget* buildInputPanel(QWidget* content)
{
    auto* panel = named(new QVBaseTradeView(content), LeftBaseView);
    panel->setGeometry(0, 0, LeftWidth, ContentHeight);
    addCaption(panel, DirectionLabel, QStringLiteral("转账方向:"), 0);
    auto* change = named(new WTButton(panel), BankOrQsChangeBtn);
    // The switch is 4 pixels taller than a row, so it is raised by (26 − 30) / 2 = −2 to 22 and
    // stays centred on row 0.
    change->setGeometry(InputX, rowY(0) + (RowHeight - SwitchHeight) / 2, SwitchWidth, SwitchHeight);
    addCaption(panel, BankLabel, QStringLiteral("转账银行:"), 1);
    addComboBox(panel, AllBankComboBox, 1);
    addCaption(panel, CodeLabel, QStringLiteral("币种:"), 2);
    addComboBox(panel, AllCurrencyComboBox, 2);
    addCaption(panel, MoneyLabel, QStringLiteral("转账金额:"), 3);
    addField(panel, TransferMoney, false, 3);
    addCaption(panel, ZjPasswordLabel, QStringLiteral("资金密码:"), 4);
    addField(panel, Password, true, 4);
    addCaption(panel, BankPasswordLabel, QStringLiteral("银行密码:"), 5);
    addField(panel, BankPassword, true, 5);
    auto* ok = named(new WTButton(panel), OkButton);
    ok->setGeometry(InputX, OkY, InputWidth, OkHeight);
    return panel;
}

} // namespace

QWidget* build()
{
    auto* window = new JYBaseWindow;
    window->setTitle(QStringLiteral("银证转账"));
    // The fixed height adds the frame's title bar to the 330-pixel content, so the content view
    // keeps its full ContentHeight.
    window->setFixedSize(ContentWidth, ContentHeight + JYThemeFrame::TitleBarHeight);
    auto* content = new QVBaseTradeView;
    // The size the window's frame gives it, known before the window first shows.
    content->resize(ContentWidth, ContentHeight);
    buildInputPanel(content);
    window->setContentView(content);
    return window;
}

} // namespace JYStockAndBankTransWindowLayout

namespace {

[[maybe_unused]] const bool registered = [] {
    // Runs once, when this file's statics are initialised; the bool exists only so the lambda can
    // run at namespace scope and is never read.
    TradeLayoutRegistry::sharedInstance().registerLayout(QString(JYStockAndBankTransWindowLayout::Name),
                                                         JYStockAndBankTransWindowLayout::build);
    return true;
}();

} // namespace

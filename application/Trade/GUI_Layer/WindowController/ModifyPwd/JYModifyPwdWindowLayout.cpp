/*
 * Builds the password-change window tree and registers the builder with the layout registry during
 * static initialisation, so the window can be created by its layout name. build() makes a
 * fixed-size JYBaseWindow whose content view holds a strip of three kind buttons, three
 * caption-and-password-field rows and Cancel and OK side by side. Each widget gets its outlet name
 * through named(), which is how the window controller later finds it. All positions come from the
 * constants below, in content-view pixels.
 */
#include "Trade/GUI_Layer/WindowController/ModifyPwd/JYModifyPwdWindowLayout.h"

#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemeFrame.h"
#include "Trade/GUI_Layer/Base/NamedWidget.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/TradeLayoutRegistry.h"

#include <QLabel>
#include <QLineEdit>

namespace JYModifyPwdWindowLayout {

namespace {

// The window's height adds the frame's title bar to ContentHeight, so these numbers only cover the
// content view.
constexpr int ContentWidth = 360;
constexpr int ContentHeight = 236;
constexpr int StripHeight = 34;
constexpr int KindButtonWidth = 90;
constexpr int LabelX = 20;
constexpr int LabelWidth = 100;
constexpr int FieldX = 130;
constexpr int FieldWidth = 200;
constexpr int RowHeight = 26;
// Rows start below the 34-pixel strip and sit at y 58, 98 and 138; the last ends at 164, clear of
// the actions at 186.
constexpr int FirstRowY = 58;
constexpr int RowSpacing = 40;
constexpr int ActionWidth = 90;
constexpr int ActionHeight = 30;
constexpr int ActionY = 186;
constexpr int ActionGap = 20;

void addKindButton(QWidget* strip, QLatin1StringView name, const QString& title, int index)
{
    auto* button = new WTButton(strip);
    button->setText(title);
    // Buttons sit at x 0, 90 and 180, filling 270 of the 360-pixel strip from the left.
    button->setGeometry(index * KindButtonWidth, 0, KindButtonWidth, StripHeight);
    named(button, name);
}

void addRow(QWidget* content, QLatin1StringView labelName, QLatin1StringView fieldName, const QString& caption,
            int row)
{
    // Row 0 lands at y 58 and row 2 at 58 + 2 * 40 = 138.
    const int y = FirstRowY + row * RowSpacing;
    auto* label = new QLabel(caption, content);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(LabelX, y, LabelWidth, RowHeight);
    named(label, labelName);
    auto* field = new QLineEdit(content);
    // Password echo keeps the old, new and confirmation texts hidden in all three rows.
    field->setEchoMode(QLineEdit::Password);
    field->setGeometry(FieldX, y, FieldWidth, RowHeight);
    named(field, fieldName);
}

void addAction(QWidget* content, QLatin1StringView name, const QString& title, int x)
{
    auto* button = new WTButton(content);
    button->setText(title);
    button->setGeometry(x, ActionY, ActionWidth, ActionHeight);
    named(button, name);
}

} // namespace

QWidget* build()
{
    auto* window = new JYBaseWindow;
    window->setTitle(QStringLiteral("修改密码"));
    window->setFixedSize(ContentWidth, ContentHeight + JYThemeFrame::TitleBarHeight);
    auto* content = new QVBaseTradeView;
    auto* strip = named(new QVBaseTradeView(content), HeadToolMenuView);
    strip->setGeometry(0, 0, ContentWidth, StripHeight);
    addKindButton(strip, JymmBtn, QStringLiteral("交易密码"), 0);
    addKindButton(strip, ZjmmBtn, QStringLiteral("资金密码"), 1);
    addKindButton(strip, TxmmBtn, QStringLiteral("通讯密码"), 2);
    addRow(content, OldPwdLabel, OldPwdTextField, QStringLiteral("原密码:"), 0);
    addRow(content, CurrPwdLabel, CurrPwdTextField, QStringLiteral("新密码:"), 1);
    addRow(content, PwdCfmLabel, PwdCfmTextField, QStringLiteral("确认新密码:"), 2);
    // Centres the pair: (360 - 2 * 90 - 20) / 2 = 80, so Cancel spans 80 to 170 and OK 190 to 280.
    const int actionsX = (ContentWidth - 2 * ActionWidth - ActionGap) / 2;
    addAction(content, CancelBtn, QStringLiteral("取消"), actionsX);
    addAction(content, OkBtn, QStringLiteral("确定"), actionsX + ActionWidth + ActionGap);
    window->setContentView(content);
    return window;
}

} // namespace JYModifyPwdWindowLayout

namespace {

// The flag exists only to run the registration before main; its value is never read.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(QString(JYModifyPwdWindowLayout::Name),
                                                         JYModifyPwdWindowLayout::build);
    return true;
}();

} // namespace

/*
 * Builds the broker login form and registers the builder under the layout name while static
 * objects are initialised. The form is a fixed 420×404 trade view laid out on a grid of rows:
 * captions on the left, fields in the middle, and side buttons or the checkbox on the right. Each
 * control's object name equals the window's outlet name, so the window can find it by that name.
 * The communication password, the code field, the code area and the code's button all share row 6,
 * and the three code controls start hidden.
 */
#include "Trade/GUI_Layer/WindowController/WTLogin/JiaoYiWTLoginWindowLayout.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/NSComboboxEx.h"
#include "Trade/GUI_Layer/Controls/TradeLoginForm.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/TradeLayoutRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace JiaoYiWTLoginWindowLayout {

namespace {

using TradeLoginForm::button;
using TradeLoginForm::placed;
using TradeLoginForm::progressOverlay;

constexpr int ContentWidth = 420;
constexpr int ContentHeight = 404;
constexpr int LogoHeight = 56;
constexpr int LabelX = 20;
constexpr int LabelWidth = 86;
constexpr int FieldX = 112;
constexpr int FieldWidth = 200;
constexpr int SideX = 322;
constexpr int SideWidth = 78;
constexpr int RowHeight = 26;
constexpr int FirstRowY = 70;
// Rows start 38 apart and are 26 high: row 6 starts at 70 + 6 × 38 = 298 and ends at 324, still
// above the action buttons at 350.
constexpr int RowSpacing = 38;
constexpr int CodeFieldWidth = 96;
constexpr int CodeAreaWidth = 96;
constexpr int ActionY = 350;
constexpr int ActionWidth = 92;
constexpr int ActionHeight = 30;

QRect rowFrame(int row, int x, int width)
{
    // For example, row 3 gives y = 70 + 3 × 38 = 184.
    return QRect(x, FirstRowY + row * RowSpacing, width, RowHeight);
}

void caption(QWidget* form, const char* name, int row, const QString& text)
{
    auto* label = placed<QLabel>(form, name, rowFrame(row, LabelX, LabelWidth));
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

template <class Combo>
Combo* comboBox(QWidget* form, const char* name, int row, QLatin1StringView identifier)
{
    auto* combo = placed<Combo>(form, name, rowFrame(row, FieldX, FieldWidth));
    // An empty identifier sets no property, so comboZhlx carries none.
    if (!identifier.isEmpty())
        combo->setProperty(IdentifierProperty, QString(identifier));
    return combo;
}

QLineEdit* secretField(QWidget* form, const char* name, const QRect& frame)
{
    auto* field = placed<QLineEdit>(form, name, frame);
    field->setEchoMode(QLineEdit::Password);
    return field;
}

void buildChoices(QWidget* form)
{
    caption(form, "brokerLabel", 0, u"券　　商："_s);
    comboBox<QComboBox>(form, "comboBrokerList", 0, BrokerListId);
    button(form, "AddQsButton", rowFrame(0, SideX, SideWidth), u"添加券商"_s);
    caption(form, "serverLaber", 1, u"服 务 器："_s);
    comboBox<QComboBox>(form, "comboServerList", 1, ServerListId);
    caption(form, "zhlxLabel", 2, u"账户类型："_s);
    comboBox<NSComboboxEx>(form, "comboZhlx", 2, {});
    caption(form, "userIDLabel", 3, u"账　　号："_s);
    auto* accounts = comboBox<NSComboboxEx>(form, "comboUserId", 3, UserIdListId);
    accounts->setEditable(true);
    accounts->setInsertPolicy(QComboBox::NoInsert);
    placed<QCheckBox>(form, "chkSaveUser", rowFrame(3, SideX, SideWidth))->setText(u"记住账号"_s);
}

void buildSecrets(QWidget* form)
{
    caption(form, "passwordLabel", 4, u"交易密码："_s);
    secretField(form, "passwordTextField", rowFrame(4, FieldX, FieldWidth));
    caption(form, "jiamiTypeLabel", 5, u"加密方式："_s);
    comboBox<QComboBox>(form, "comboCrypt", 5, CryptListId);
    caption(form, "jiamiPasswordLabel", 6, u"通讯密码"_s);
    secretField(form, "CommPasswordTextField", rowFrame(6, FieldX, FieldWidth));
    auto* code = placed<QLineEdit>(form, "jiamiYZMTextField", rowFrame(6, FieldX, CodeFieldWidth));
    // Five characters at most, the length of the drawn code.
    code->setMaxLength(5);
    code->hide();
    // Here areaX = 112 + 96 + 8 = 216, so the area ends at 312, the right edge of the field
    // column.
    const int areaX = FieldX + CodeFieldWidth + 8;
    placed<QVBaseView>(form, "jiamiTypeForYZMView", rowFrame(6, areaX, CodeAreaWidth))->hide();
    button(form, "jiamiTypeForYZMBtn", rowFrame(6, SideX, SideWidth), u"换一个"_s)->hide();
}

void buildActions(QWidget* form)
{
    // The login button sits at x = 420 − 20 − 92 = 308 and the cancel button 108 to its left, at x
    // = 200.
    const QRect loginFrame(ContentWidth - 20 - ActionWidth, ActionY, ActionWidth, ActionHeight);
    button(form, "aCancelButton", loginFrame.translated(-ActionWidth - 16, 0), u"取消"_s);
    button(form, "loginBtn", loginFrame, u"登录"_s);
    // The overlay is given the login button's frame.
    progressOverlay(form, loginFrame);
}

QWidget* buildContent()
{
    auto* content = new QVBaseTradeView;
    content->setFixedSize(ContentWidth, ContentHeight);
    auto* form = placed<QVBaseTradeView>(content, "loginBaseView", QRect(0, 0, ContentWidth, ContentHeight));
    // The logo spans x 20 to 400 and y 10 to 56, above the first row at 70.
    auto* logo = placed<QLabel>(form, "logoImageView", QRect(LabelX, 10, ContentWidth - 2 * LabelX, LogoHeight - 10));
    logo->setAlignment(Qt::AlignCenter);
    buildChoices(form);
    buildSecrets(form);
    buildActions(form);
    return content;
}

// The lambda runs once, during static initialisation; the flag itself is never read.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(QString(Name), buildContent);
    return true;
}();

} // namespace

} // namespace JiaoYiWTLoginWindowLayout

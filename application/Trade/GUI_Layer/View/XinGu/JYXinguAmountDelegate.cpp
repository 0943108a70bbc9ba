/*
 * Supplies the amount column's editor. Each edit gets a fresh line edit, limited to digits and
 * twelve characters and drawn in the theme's field colours. Painting of the rows is left to the
 * base row delegate.
 */
#include "Trade/GUI_Layer/View/XinGu/JYXinguAmountDelegate.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

const QString JYXinguAmountDelegate::Placeholder = QStringLiteral("请输入申购数量");

namespace {

constexpr int FontPoints = 11;
// More digits than any amount a broker allows.
constexpr int MaximumDigits = 12;

} // namespace

JYXinguAmountDelegate::JYXinguAmountDelegate(QObject* parent)
    : QVTableRowView_Highlight(parent)
{
}

QWidget* JYXinguAmountDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("amountField"));
    field->setPlaceholderText(Placeholder);
    field->setMaxLength(MaximumDigits);
    // The pattern accepts only digits, so signs, spaces and decimal points cannot be typed. The
    // validator is parented to the field and is deleted with it.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    QFont font = field->font();
    font.setPointSize(FontPoints);
    field->setFont(font);
    WidgetPalette::setColor(field, {QPalette::Text}, skin.jyXGBatchBuyView_TebleCell_SGSL_TextColor());
    WidgetPalette::setColor(field, {QPalette::Base}, skin.textField_BgColor());
    // The placeholder is visible because the model hands the editor an empty text when no amount
    // is stored for the code.
    WidgetPalette::setColor(field, {QPalette::PlaceholderText}, skin.textField_PlaceholderTextColor());
    return field;
}

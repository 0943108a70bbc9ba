#include "Trade/GUI_Layer/Controls/TradeLoginForm.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TradeLoginForm {

namespace {

const QColor ProgressTint = QColor::fromRgbF(0.1f, 0.2f, 0.7f, 0.3f);
const QColor ProgressClear = QColor::fromRgbF(0.5f, 0.5f, 0.9f, 0.0f);
constexpr double ProgressEdge = 1e-4;

// The platform's frame on or off; the style sheet selector of the field's kind.
QString setFrame(QWidget* field, bool on)
{
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        combo->setFrame(on);
        return u"QComboBox"_s;
    }
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setFrame(on);
    return u"QLineEdit"_s;
}

} // namespace

// A ramp keeps one colour per location, so the clear part starts a hair after the fraction to
// make the edge sharp.
Gradient progressGradient(double fraction)
{
    const double at = std::clamp(fraction, 0.0, 1.0);
    QGradientStops stops{{0.0, ProgressTint}, {at, ProgressTint}};
    if (at < 1.0)
        stops << QGradientStop(std::min(at + ProgressEdge, 1.0), ProgressClear) << QGradientStop(1.0, ProgressClear);
    return Gradient(stops);
}

bool errorPointsAtAccount(const QString& error)
{
    static const QStringList accountWords = {u"户"_s, u"帐"_s, u"账"_s, u"号"_s};
    return !error.contains(u"密码"_s) && std::any_of(accountWords.begin(), accountWords.end(),
                                                     [&error](const QString& word) { return error.contains(word); });
}

// A style sheet takes over the whole drawing, so it carries the colours too. Dropping it restores
// the palette it found, so the palette is set after it.
void applyFieldSkin(QWidget* field)
{
    if (!field)
        return;
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    const bool black = skin.jyThemes() == JYThemesManage::BlackSkin;
    const QString kind = setFrame(field, !black);
    field->setStyleSheet(black ? u"%1 { border: 1px solid %2; background-color: %3; color: %4; }"_s.arg(
                                     kind, skin.broder_Color().name(),
                                     skin.textField_BgColor().name(), skin.textField_TextColor().name())
                               : QString());
    WidgetPalette::setColor(field, {QPalette::Text}, skin.textField_TextColor());
    WidgetPalette::setColor(field, {QPalette::Base}, skin.textField_BgColor());
}

} // namespace TradeLoginForm

/*
 * A QTableView that uses its palette's Base colour as its background and keeps a normal and a
 * night colour aside. A static registration puts the class in the theme manager's response set.
 * The manager's walk then calls changeTheme(), which applies the night colour under the black
 * theme and the normal colour otherwise.
 */
#include "GUI_Layer/AppKit/QVTableView.h"

#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/AppKit/QVThemeUtility.h"

namespace {

// The plain table view themes itself; registering it is also the theme manager's
// first use, so the manager exists before main runs.
[[maybe_unused]] const bool registeredWithThemeManager = [] {
    QVThemeManager::addClassToResponseSet(QVTableView::staticMetaObject);
    return true;
}();

} // namespace

QVTableView::QVTableView(QWidget* parent)
    : QTableView(parent)
{
}

QColor QVTableView::backgroundColor() const
{
    return palette().color(QPalette::Base);
}

void QVTableView::setBackgroundColor(const QColor& color)
{
    QPalette colors = palette();
    // An invalid colour becomes transparent, so the table shows whatever lies behind it.
    colors.setColor(QPalette::Base, color.isValid() ? color : QColor(Qt::transparent));
    setPalette(colors);
}

QColor QVTableView::normalBackgroundColor() const
{
    return m_normalBackgroundColor;
}

void QVTableView::setNormalBackgroundColor(const QColor& color)
{
    m_normalBackgroundColor = color;
}

QColor QVTableView::nightBackgroundColor() const
{
    if (m_nightBackgroundColor.isValid())
        return m_nightBackgroundColor;
    if (m_normalBackgroundColor.isValid())
        return m_normalBackgroundColor;
    return Qt::transparent;
}

void QVTableView::setNightBackgroundColor(const QColor& color)
{
    // The colour passed in is shown as given, not the fallback, so an invalid one shows as
    // transparent.
    if (QVThemeManager::currentThemeType() == QVThemeManager::Black)
        setBackgroundColor(color);
    m_nightBackgroundColor = color;
}

void QVTableView::saveNormalColor()
{
    // The saved value is what changeTheme() restores under the white theme.
    m_normalBackgroundColor = backgroundColor();
}

void QVTableView::changeTheme()
{
    if (!QVThemeUtility::shouldChangeTheme(this))
        return;
    const bool night = QVThemeManager::currentThemeType() == QVThemeManager::Black;
    // Under white the normal colour is used as it is, so an invalid normal colour ends up
    // transparent.
    setBackgroundColor(night ? nightBackgroundColor() : m_normalBackgroundColor);
}

QVTableView::SelectionHighlightStyle QVTableView::selectionHighlightStyle() const
{
    return m_selectionHighlightStyle;
}

void QVTableView::setSelectionHighlightStyle(SelectionHighlightStyle style)
{
    m_selectionHighlightStyle = style;
    // Repaints the whole viewport so every row redraws in the new style.
    viewport()->update();
}

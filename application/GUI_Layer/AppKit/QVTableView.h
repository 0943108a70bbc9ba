#pragma once

#include <QColor>
#include <QTableView>

// The application's plain table view: a background colour for each theme, and a
// choice whether selected rows are highlighted. A theme change gives instances of
// exactly this class (not subclasses) the colour of the new theme. An invalid
// colour means none; a table without a background colour shows through.
class QVTableView : public QTableView
{
    Q_OBJECT

public:
    enum class SelectionHighlightStyle { Regular, None };

    explicit QVTableView(QWidget* parent = nullptr);

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);

    QColor normalBackgroundColor() const;
    void setNormalBackgroundColor(const QColor& color);
    // The night colour; else the normal colour; else transparent.
    QColor nightBackgroundColor() const;
    // Shown at once while the theme is black.
    void setNightBackgroundColor(const QColor& color);
    // Keeps the present background as the normal colour.
    void saveNormalColor();
    // Takes the colour of the current theme, when the theme may change this table.
    void changeTheme();

    SelectionHighlightStyle selectionHighlightStyle() const;
    void setSelectionHighlightStyle(SelectionHighlightStyle style);

private:
    QColor m_normalBackgroundColor;
    QColor m_nightBackgroundColor;
    SelectionHighlightStyle m_selectionHighlightStyle = SelectionHighlightStyle::Regular;
};

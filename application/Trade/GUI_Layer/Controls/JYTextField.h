#pragma once

#include <QFont>
#include <QLineEdit>

#include <optional>

// The text field of the trade views' prices, amounts and quote levels: it can show a text in the
// largest font, from the one it was made with down to 7 points, at which the text fits its width
// (AutomaticTitleFont). GUI thread only.
class JYTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit JYTextField(QWidget* parent = nullptr);

    // A null text does nothing.
    void setAutomaticFontWithTitle(const QString& title);

    // The field's font at creation; none means the 14-point system font.
    std::optional<QFont> originalFont() const { return m_originalFont; }
    void setOriginalFont(const std::optional<QFont>& font) { m_originalFont = font; }

private:
    std::optional<QFont> m_originalFont;
};

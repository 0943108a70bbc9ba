#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <optional>

// A text with the index of its colour, as table cells and column titles of the mobile protocol
// carry them. Archived as "string" (only when there is one) and "color".
class ColorString
{
public:
    ColorString() = default;
    explicit ColorString(const QString& string, std::int32_t colorIndex = 0);
    static ColorString stringWithStringAndColor(const QString& string, std::int32_t color);
    static ColorString fromUtf16(const char16_t* characters, qsizetype length);

    const QString& string() const { return m_string; }
    void setString(const QString& value) { m_string = value; }
    std::int32_t colorIndex() const { return m_colorIndex; }
    void setColorIndex(std::int32_t value) { m_colorIndex = value; }
    const QString& description() const { return m_string; }

    QVariantMap encode() const;
    // Nothing for a value that is not such an archive.
    static std::optional<ColorString> decode(const QVariant& archived);

    bool operator==(const ColorString& other) const = default;

private:
    QString m_string;
    std::int32_t m_colorIndex = 0;
};

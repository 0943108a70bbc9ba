#pragma once

#include <QColor>
#include <QList>
#include <QVariantMap>

#include <optional>

// The settings of one group of moving-average lines on the candlestick chart (the eight
// price averages or the five volume averages). Element i of each list belongs to line i.
// A default-made group is empty (no lines).
struct KLineMASettings
{
    QList<int> paramValues; // period, in bars
    QList<int> indexLine;   // 1 shown, 0 hidden
    QList<int> borderSize;  // line width, in points
    QList<QColor> colorWell;

    bool isEmpty() const;
    bool operator==(const KLineMASettings&) const = default;

    // The archived dictionary: "MAparamValues", "MAIndexLine", "MABorderSize" and
    // "MAColorWell", each key after the prefix ("VOL" for the volume group). An empty group
    // is the empty dictionary.
    QVariantMap archived(const QString& keyPrefix) const;
    // The empty dictionary gives the empty group; any other must hold all four keys with
    // lists of 32-bit integers and colours, or nothing is decoded. The lists' lengths and
    // ranges are the settings manager's to check.
    static std::optional<KLineMASettings> unarchived(const QVariantMap& dictionary, const QString& keyPrefix);
    // A settings colour as the plots draw it (its RGB form); nothing for a value that is no
    // valid colour.
    static std::optional<QColor> plotColourOf(const QVariant& value);
};

#pragma once

#include <QColor>

// The quote colours as tests expect them: rise red, fall green, neutral dark (both themes).
namespace QuoteColors
{
inline const QColor Rise(233, 51, 51);
inline const QColor Fall(68, 169, 80);
inline const QColor Neutral(30, 50, 65);
}

#pragma once

#include <QColor>

// The quote colours every panel shows: rise red, fall green and neutral dark.
namespace QuoteColours {
inline const QColor Rise(233, 51, 51);
inline const QColor Fall(68, 169, 80);
inline const QColor Neutral(30, 50, 65);
}

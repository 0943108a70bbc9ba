/*
 * Gives the shared state bar the intraday chart's two indicator labels.
 */
#include "FenShiCurveStateViewController.h"

FenShiCurveStateViewController::FenShiCurveStateViewController(QObject* parent)
    : CurveStateBarController({QStringLiteral("量比"), QStringLiteral("MACD")}, parent)
{
}

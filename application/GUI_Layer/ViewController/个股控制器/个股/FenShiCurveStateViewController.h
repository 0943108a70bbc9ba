#pragma once

#include "CurveStateBarController.h"

// The state bar under the intraday chart: its indicator control, volume ratio (0) and MACD (1).
class FenShiCurveStateViewController : public CurveStateBarController
{
    Q_OBJECT

public:
    explicit FenShiCurveStateViewController(QObject* parent = nullptr);
};

#pragma once

#include "CurveStateBarController.h"

class QVariant;
class UserDefaults;

// The state bar under the candlestick chart: an ex-rights control (segment 0 shows the current
// price-adjustment choice and switches it, segment 1 opens the menu) followed by the indicator
// control, MACD, KDJ, RSI, BOLL and CCI (0 to 4).
class KLineCurveStateControlViewController : public CurveStateBarController
{
    Q_OBJECT

public:
    // The clicked segment of the ex-rights control.
    using ExRightControlBlock = std::function<void(int segment)>;

    // Null defaults mean the standard ones; the title is read from them when the view loads.
    explicit KLineCurveStateControlViewController(QObject* parent = nullptr, UserDefaults* defaults = nullptr);

    SegmentedControl* ex_rightSegment();

    // The ex-rights title from "ExRightType": "  除权" when absent, no text for an unknown state.
    void initAllObjects() override;
    QString getEx_rightTitle();
    // Only a string changes the title.
    void updateEx_rightTitle(const QVariant& title);
    // Puts the indicator control 8 points right of the ex-rights control, or in its place while
    // that is hidden; hosts call it after showing or hiding the ex-rights control.
    void relayoutButtons();

    const ExRightControlBlock& ex_rightControlBlock() const { return m_ex_rightControlBlock; }
    // An empty callback keeps the installed one.
    void setEx_rightControlBlock(const ExRightControlBlock& block);
    void ex_rightSegmentAction(SegmentedControl* sender);

protected:
    QWidget* loadView() override;

private:
    void placeIndexSegment();

    UserDefaults* m_defaults;
    QPointer<SegmentedControl> m_ex_rightSegment;
    ExRightControlBlock m_ex_rightControlBlock;
};

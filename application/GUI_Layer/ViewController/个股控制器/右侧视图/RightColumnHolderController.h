#pragma once

#include "Platform/ViewController.h"

#include <QPointer>

class QVBaseView;

// The frame of a page container's right column: a top slot for the quote panel and, below it,
// a bottom slot for the tick list or constituents table. The container frames each panel's
// view to its slot and adds it there; the holder does nothing else.
class RightColumnHolderController : public ViewController
{
    Q_OBJECT

public:
    static constexpr int DefaultTopHeight = 380;

    explicit RightColumnHolderController(QObject* parent = nullptr, int topHeight = DefaultTopHeight);

    QVBaseView* rightTopView();
    QVBaseView* rightBottomView();

protected:
    QWidget* loadView() override;

private:
    int m_topHeight;
    QPointer<QVBaseView> m_rightTopView;
    QPointer<QVBaseView> m_rightBottomView;
};

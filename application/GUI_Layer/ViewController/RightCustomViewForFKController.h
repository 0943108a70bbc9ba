#pragma once

#include "Platform/ViewController.h"

#include <QPointer>

class QVBaseView;

// The right chart column of the list containers: four host areas and nothing else. The
// container places its charts and title strip into the areas and does all the work.
// topContentView is the column's frame area (with a top border); inside it the upper chart's
// area, the title strip's area and the lower chart's area, top to bottom. GUI thread only.
class RightCustomViewForFKController : public ViewController
{
    Q_OBJECT

public:
    explicit RightCustomViewForFKController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void setViewState();

    // Reaching an area loads the view.
    QVBaseView* topContentView();
    QVBaseView* rightTopViewForF();
    QVBaseView* indexTitleView();
    QVBaseView* rightBottomViewForK();

protected:
    QWidget* loadView() override;

private:
    QPointer<QVBaseView> m_topContentView;
    QPointer<QVBaseView> m_rightTopViewForF;
    QPointer<QVBaseView> m_indexTitleView;
    QPointer<QVBaseView> m_rightBottomViewForK;
};

#pragma once

#include "Platform/ViewController.h"

#include <QPointer>

#include <functional>

class QVBaseView;

// The frame of a page container's right column: a top slot for the quote panel and, below it,
// a bottom slot for the tick list or constituents table. The container frames each panel's
// view to its slot and adds it there (placeRightColumn); the holder does nothing else. Each
// market family has its holder under its own class name, with its own layout.
class RightColumnHolderController : public ViewController
{
    Q_OBJECT

public:
    // What a holder's layout makes: the column and its two slots. A slot the layout leaves
    // unconnected stays null.
    struct Layout
    {
        QWidget* view = nullptr;
        QVBaseView* rightTopView = nullptr;
        QVBaseView* rightBottomView = nullptr;
    };
    using LayoutFunction = std::function<Layout()>;

    static constexpr int DefaultTopHeight = 380;

    // A column whose top slot is topHeight tall above the bottom slot, which takes the rest.
    static Layout stackedColumn(int topHeight);

    // Without a layout function the holder builds its own layout resource. Either way its view
    // bears the holder's class name.
    explicit RightColumnHolderController(QObject* parent = nullptr, LayoutFunction layout = {});

    QVBaseView* rightTopView();
    QVBaseView* rightBottomView();

protected:
    QWidget* loadView() override;
    virtual Layout layoutResource() const { return stackedColumn(DefaultTopHeight); }

private:
    LayoutFunction m_layout;
    QPointer<QVBaseView> m_rightTopView;
    QPointer<QVBaseView> m_rightBottomView;
};

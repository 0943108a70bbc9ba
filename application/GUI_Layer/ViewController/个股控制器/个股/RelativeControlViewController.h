#pragma once

#include "Platform/ViewController.h"

#include <QList>
#include <QPointer>

class QPushButton;
class QVBaseView;
class QVButton;

// The switch bar above a page container's bottom pane: one button that shows or hides the
// pane, and two that switch it between the stock's news and the related quotes. The bar has
// no actions of its own; the container connects the buttons and marks the selected one.
class RelativeControlViewController : public ViewController
{
    Q_OBJECT

public:
    static constexpr int BarHeight = 26;

    explicit RelativeControlViewController(QObject* parent = nullptr);

    // Selects the given switch button and makes it the current one; any other button, or none,
    // unselects both and keeps the current one.
    void resetSelectedBtn(QVButton* button);

    QVBaseView* contentView();
    QPushButton* ziXunControlBtn();
    QVButton* xinWenZiXunBtn();
    QVButton* guanLianBaoJiaBtn();
    QVButton* currentSelectedBtn() const { return m_currentSelectedBtn; }
    QList<QVButton*> allBtnsArr();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    QVButton* makeSwitchButton(const QString& title, bool leftBorder);

    QPointer<QVBaseView> m_contentView;
    QPointer<QPushButton> m_ziXunControlBtn;
    QPointer<QVButton> m_xinWenZiXunBtn;
    QPointer<QVButton> m_guanLianBaoJiaBtn;
    QPointer<QVButton> m_currentSelectedBtn;
    QList<QVButton*> m_allBtnsArr;
};

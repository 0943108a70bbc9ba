#pragma once

#include "GUI_Layer/ViewController/QVSubMenuViewController.h"

class NotificationCenter;

// The A-share list switch: six lists; a click shows the spinner for one turn of
// the event loop and posts SwitchHuSheAGuSubTableNotification with the row number
// as decimal text. Nothing in the program shows it yet.
class HuShenAStockSubMenuViewController : public QVSubMenuViewController
{
    Q_OBJECT

public:
    static const QStringList& titles();

    explicit HuShenAStockSubMenuViewController(NotificationCenter* center = nullptr, QObject* parent = nullptr);

    void viewDidLoad() override;
    void subMenuItemSelected();

protected:
    void tableViewClicked() override;

private:
    NotificationCenter* m_center;
};

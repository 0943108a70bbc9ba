#pragma once

#include "GUI_Layer/ViewController/QVSubMenuViewController.h"

class GeGuSubMenuDelegate;

// The candlestick cycle menu: seven cycles, the check mark on the host's current
// one (from btnTitle), and the chosen row reported to the delegate while a busy
// spinner shows for one turn of the event loop. Set btnTitle and the delegate
// before the view loads.
class GeguSubMenuViewController : public QVSubMenuViewController
{
    Q_OBJECT

public:
    static const QStringList& titles();
    // The cycle id of a row (15, 16, 17, 11, 12, 13, 14); 0 for no row.
    static qint64 cycleIdOfRow(qint64 row);
    // The row of a cycle id; NoRow when the menu has no such cycle.
    static qint64 rowOfCycleId(qint64 cycleId);

    using QVSubMenuViewController::QVSubMenuViewController;

    QString btnTitle() const { return m_btnTitle; }
    void setBtnTitle(const QString& title) { m_btnTitle = title; }
    // Any QObject that implements GeGuSubMenuDelegate; held weakly.
    QObject* subMenudelegate() const { return m_delegate; }
    void setSubMenudelegate(QObject* delegate) { m_delegate = delegate; }

    void viewDidLoad() override;
    void subMenuItemSelected();

protected:
    void tableViewSelectionDidChange() override;

private:
    QString m_btnTitle;
    QPointer<QObject> m_delegate;
};

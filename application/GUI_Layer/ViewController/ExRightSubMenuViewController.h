#pragma once

#include "GUI_Layer/ViewController/QVSubMenuViewController.h"

// The ex-rights (price adjustment) menu: three rows, the check mark on the host's
// current title (btnTitle, compared exactly), and the chosen row reported to a
// delegate that handles it. Set btnTitle and the delegate before the view loads.
class ExRightSubMenuViewController : public QVSubMenuViewController
{
    Q_OBJECT

public:
    // Each title begins with two spaces, as the chart's state bar shows it.
    static const QStringList& titles();
    // The ex-rights states of the rows, as kept under the user default "ExRightType".
    static const QStringList& states();

    using QVSubMenuViewController::QVSubMenuViewController;

    QString btnTitle() const { return m_btnTitle; }
    void setBtnTitle(const QString& title) { m_btnTitle = title; }
    // Any QObject that implements ExRightSwitchDelegate; held weakly.
    QObject* switchDelegate() const { return m_delegate; }
    void setSwitchDelegate(QObject* delegate) { m_delegate = delegate; }

    void viewDidLoad() override;

protected:
    void tableViewSelectionDidChange() override;

private:
    QString m_btnTitle;
    QPointer<QObject> m_delegate;
};

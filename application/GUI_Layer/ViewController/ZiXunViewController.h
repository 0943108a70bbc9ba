#pragma once

#include "GUI_Layer/ViewController/WebContentViewController.h"

#include <QList>

class QVBaseView;
class QVButton;

// Top-level page 5, news: five news pages of the news service chosen by a bar of five buttons.
// The index page loads once, with the view; afterwards the page keeps whatever the user reached
// until a button is pressed (pressing the selected one loads its page again). The script bridge
// (LmoMacJSModel) exists only in main-frame pages of the news service's own origin. Back and
// Forward are left out of the context menu.
class ZiXunViewController : public WebContentViewController
{
    Q_OBJECT

public:
    // The buttons' pages, in the bar's order: index, finance, news, 24 hours, market.
    static const QStringList Paths;

    explicit ZiXunViewController(const WebPageServices& services, QObject* parent = nullptr);

    void viewDidLoad() override;

    // The button's page on the news service.
    QString addressOf(int button) const;

    void indexBtnClicked();
    void financeBtnClicked();
    void newsBtnClicked();
    void _24hourScrollBtnClicked();
    void marketBtnClicked();
    // Every button of the bar shows the selected state exactly when it is the one given.
    void setSelectedItem(QVButton* button);

    QVBaseView* topView() const { return m_topView; }
    // In the bar's order.
    const QList<QVButton*>& toolBarItems();

protected:
    void addTopBar(QWidget* root, QVBoxLayout* layout) override;

private:
    void showButtonPage(int button);

    QVBaseView* m_topView = nullptr;
    QList<QVButton*> m_buttons;
};

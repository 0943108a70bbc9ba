#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Platform/ViewController.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>

#include <array>

class CustomInfo;
class QVButton;

// The main window's first-level navigation: a narrow bar with the logo at the top and up to
// eight 65x65 page buttons below it, in contiguous slots. A broker build shows the last four
// only when their customisation flags read false. The bar styles its buttons and shows which
// one is selected; the main window is the target of every button of navigationBarItems.
// GUI thread only.
class NavigationBarViewController : public ViewController
{
    Q_OBJECT

public:
    // One row of the button table: tag (the page index), title, image stem ("zixuan": images
    // "zixuan0" unselected, "zixuan1" selected) and the broker flag that hides it (empty: never).
    struct Item
    {
        int tag;
        QString title;
        QString image;
        QString hidingFlag;
    };

    static constexpr int Width = 65;
    static constexpr int ButtonSize = 65;
    static constexpr int LogoSize = 40;
    static const QColor BarColor;
    static const QColor TitleColor;
    static const QColor SelectedTitleColor;

    static const std::array<Item, 8>& items();

    // A null customisation means the shared one.
    explicit NavigationBarViewController(const CustomInfo* customInfo = nullptr, QObject* parent = nullptr);

    void viewDidLoad() override;
    void initAllObjects();
    void setPropertiesForBtns();
    // Selects the button and unselects every other shown one; a button not shown selects none.
    void resetSelectedItem(QVButton* button);
    void resetImageAndTitle();

    QVBaseView* contentView() const { return m_contentView; }
    QLabel* appLogoImageView() const { return m_appLogoImageView; }
    // The button of the tag, or null when the build does not show it.
    QVButton* buttonWithTag(int tag) const;
    QVButton* SelfStockBtn() const { return buttonWithTag(0); }
    QVButton* GeGuBtn() const { return buttonWithTag(1); }
    QVButton* QuotaBtn() const { return buttonWithTag(2); }
    QVButton* TradeBtn() const { return buttonWithTag(3); }
    QVButton* LorvexBtn() const { return buttonWithTag(4); }
    QVButton* NewsBtn() const { return buttonWithTag(5); }
    QVButton* QuanZiBtn() const { return buttonWithTag(6); }
    QVButton* YingYongBtn() const { return buttonWithTag(7); }
    // The tag of a shown button; -1 for any other button or none.
    int tagOf(const QVButton* button) const;
    // The shown buttons, top to bottom.
    const QList<QVButton*>& navigationBarItems() const { return m_navigationBarItems; }

protected:
    QWidget* loadView() override;

private:
    bool isShown(const Item& item) const;
    QVButton* makeButton(const Item& item, double slotY);
    static void resetButton(QVButton* button, const Item& item);

    const CustomInfo& m_customInfo;
    QPointer<QVBaseView> m_contentView;
    QPointer<QLabel> m_appLogoImageView;
    std::array<QPointer<QVButton>, 8> m_buttons;
    QList<QVButton*> m_navigationBarItems;
};

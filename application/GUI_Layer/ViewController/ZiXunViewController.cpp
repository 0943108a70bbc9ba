/*
 * Shows the news service in a web view chosen by a bar of five buttons. addTopBar builds the bar
 * from parallel lists of captions and member-function actions. Each action calls showButtonPage
 * with its Button value, which loads newsHost plus Paths at that index and marks the button at the
 * same index as selected. The Button enum, Paths, the captions and the actions all share one
 * index, so they must stay in the same order. viewDidLoad installs the script bridge before it
 * loads the index page.
 */
#include "GUI_Layer/ViewController/ZiXunViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/PageBarButtonStyle.h"
#include "GUI_Layer/WindowController/LmoMacJSModel.h"
#include "Platform/Endpoints.h"

#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Buttons are BarHeight - 1 = 29 pixels tall; together with the layout's 1-pixel bottom margin
// they fill the 30-pixel bar.
constexpr int BarHeight = 30;
constexpr int ButtonWidth = 96;

// Values 0 to 4 index both Paths and m_buttons.
enum Button { Index, Finance, News, TwentyFourHours, Market };

} // namespace

const QStringList ZiXunViewController::Paths{
    QStringLiteral("/clientinfo/index.html"), QStringLiteral("/clientinfo/finance.html"),
    QStringLiteral("/clientinfo/news.html"),  QStringLiteral("/clientinfo/24hourscroll.html"),
    QStringLiteral("/clientinfo/market.html"),
};

ZiXunViewController::ZiXunViewController(const WebPageServices& services, QObject* parent)
    : WebContentViewController(services, parent)
{
    setKeepsBackForwardInMenu(false);
}

void ZiXunViewController::addTopBar(QWidget* root, QVBoxLayout* layout)
{
    m_topView = makeTopBar(root, BarHeight);
    auto* row = new QHBoxLayout(m_topView);
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(0);
    const QStringList captions{QStringLiteral("首页"), QStringLiteral("财经"), QStringLiteral("新闻"),
                               QStringLiteral("24小时滚动"), QStringLiteral("市场")};
    // The actions are indexed with at(i) over the captions' size, so this list needs at least as
    // many entries as captions; both have five.
    const QList<void (ZiXunViewController::*)()> actions{
        &ZiXunViewController::indexBtnClicked, &ZiXunViewController::financeBtnClicked,
        &ZiXunViewController::newsBtnClicked, &ZiXunViewController::_24hourScrollBtnClicked,
        &ZiXunViewController::marketBtnClicked};
    for (qsizetype i = 0; i < captions.size(); ++i) {
        auto* button = new QVButton(m_topView);
        button->setText(captions.at(i));
        button->setFixedSize(ButtonWidth, BarHeight - 1);
        applyPageBarButtonStyle(button);
        // Every button draws a right border, which separates neighbours in the row.
        button->setRightBorder(true);
        connect(button, &QVButton::clicked, this, actions.at(i));
        row->addWidget(button);
        m_buttons.append(button);
    }
    // The stretch keeps the fixed-width buttons packed to the left: five of 96 pixels take 480
    // pixels, and the rest of the bar stays empty.
    row->addStretch(1);
    layout->addWidget(m_topView);
}

void ZiXunViewController::viewDidLoad()
{
    // The bridge only for the news service's own main-frame pages.
    LmoMacJSModel::insertInto(webPage(), QUrl(endpoints().newsHost()));
    // This goes through showButtonPage, so the index button is also marked as selected.
    indexBtnClicked();
}

const QList<QVButton*>& ZiXunViewController::toolBarItems()
{
    // The view is forced to load first, so the bar and m_buttons are built before the list is
    // returned.
    view();
    return m_buttons;
}

QString ZiXunViewController::addressOf(int button) const
{
    // For example, button 2 gives newsHost + "/clientinfo/news.html"; an index outside 0 to 4
    // makes value return an empty string, leaving only the host.
    return endpoints().newsHost() + Paths.value(button);
}

void ZiXunViewController::indexBtnClicked() { showButtonPage(Index); }
void ZiXunViewController::financeBtnClicked() { showButtonPage(Finance); }
void ZiXunViewController::newsBtnClicked() { showButtonPage(News); }
void ZiXunViewController::_24hourScrollBtnClicked() { showButtonPage(TwentyFourHours); }
void ZiXunViewController::marketBtnClicked() { showButtonPage(Market); }

void ZiXunViewController::showButtonPage(int button)
{
    loadWebViewWithURL(addressOf(button));
    // value returns nullptr for an index out of range, and setSelectedItem then deselects every
    // button.
    setSelectedItem(toolBarItems().value(button));
}

void ZiXunViewController::setSelectedItem(QVButton* button)
{
    for (QVButton* item : toolBarItems())
        item->setIsSelected(item == button);
}

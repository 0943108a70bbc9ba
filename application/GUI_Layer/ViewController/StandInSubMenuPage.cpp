/*
 * Builds a placeholder page: a fixed-height strip of selectable buttons above a tab container that
 * holds one empty sub-page per title. The constructor makes the sub-pages. loadView makes the
 * buttons and places the container below the strip, and each button's click selects the sub-page
 * at its index and marks that button selected. setSubPage swaps in a real page, and key events and
 * refreshes go to the container.
 */
#include "GUI_Layer/ViewController/StandInSubMenuPage.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int StripHeight = 30;
constexpr int ButtonWidth = 88;

QVButton* makeSubMenuButton(const QString& title, QWidget* parent)
{
    auto* button = new QVButton(parent);
    button->setFixedSize(ButtonWidth, StripHeight);
    button->setText(title);
    button->setCanBeSelected(true);
    button->setBackgroundColor(QColor(248, 249, 251));
    button->setBackgroundColorSelected(QColor(255, 255, 255));
    button->setTextColorDefault(QColor(30, 50, 65));
    button->setTextColorSelected(QColor(0, 150, 255));
    button->setRightBorder(true);
    button->setBorderWidth(2);
    button->setBorderColor(QColor(212, 221, 226));
    return button;
}

} // namespace

StandInSubMenuPage::StandInSubMenuPage(const QStringList& buttonTitles, QObject* parent, NotificationCenter* center)
    : QVBaseViewController(parent, center)
    , m_titles(buttonTitles)
    , m_subPages(new QVTabbarController(this, center))
{
    QList<ViewController*> pages;
    // One sub-page per title keeps button index i and sub-page index i aligned.
    for (qsizetype i = 0; i < m_titles.size(); ++i)
        pages.append(new QVBaseViewController(m_subPages, center));
    m_subPages->setViewControllers(pages);
}

QVTabbarController* StandInSubMenuPage::subPages()
{
    view();
    return m_subPages;
}

QVButton* StandInSubMenuPage::subMenuButton(int index)
{
    view();
    // QList::value gives null for an index out of range, and a QPointer to a deleted button reads
    // as null too.
    return m_buttons.value(index);
}

void StandInSubMenuPage::setSelectedItem(QVButton* button)
{
    // Passing null deselects every button.
    for (const QPointer<QVButton>& each : std::as_const(m_buttons))
        if (each)
            each->setIsSelected(each == button);
}

void StandInSubMenuPage::keyDownFromSuper(QKeyEvent* event)
{
    calls.record(QStringLiteral("keyDownFromSuper"));
    // Nothing is forwarded when the sub-page shown is not a QVBaseViewController.
    if (auto* shown = qobject_cast<QVBaseViewController*>(m_subPages->selectedViewController()))
        shown->keyDownFromSuper(event);
}

void StandInSubMenuPage::refreshAllModules()
{
    calls.record(QStringLiteral("refreshAllModules"));
    m_subPages->refreshViewControllers();
}

void StandInSubMenuPage::setSubPage(int index, QVBaseViewController* page)
{
    QList<ViewController*> pages = m_subPages->viewControllers();
    // An index outside the pages changes nothing, and the given page is not adopted.
    if (index < 0 || index >= pages.size())
        return;
    delete pages.at(index);
    pages[index] = page;
    // A page without a parent gets the container as its parent; a page that already has one keeps
    // it.
    if (!page->parent())
        page->setParent(m_subPages);
    m_subPages->setViewControllers(pages);
}

QWidget* StandInSubMenuPage::loadView()
{
    auto* page = new QVBaseView;
    page->setBackgroundColor(QColor(255, 255, 255));
    auto* strip = new QVBaseView(page);
    strip->setBackgroundColor(QColor(248, 249, 251));
    strip->setBottomBorder(true);
    strip->setBorderWidth(2);
    strip->setBorderColor(QColor(212, 221, 226));
    strip->setFixedHeight(StripHeight);
    auto* buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    for (qsizetype i = 0; i < m_titles.size(); ++i) {
        QVButton* button = makeSubMenuButton(m_titles.at(i), strip);
        buttons->addWidget(button);
        m_buttons.append(button);
        // The index is captured by value, so each button keeps its own sub-page index; the button
        // itself is captured for marking.
        connect(button, &QVButton::clicked, this, [this, i, button] {
            m_subPages->setSelectedIndex(quint64(i));
            setSelectedItem(button);
        });
    }
    // The stretch keeps the 88-wide buttons packed at the left of the strip.
    buttons->addStretch();
    auto* host = new QWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(strip);
    column->addWidget(host, 1);
    // The tab container shows its pages in host, which takes all the height below the 30-pixel
    // strip.
    m_subPages->setView(host);
    m_subPages->setSelectedIndex(0);
    // The first button is marked to match the sub-page shown. With no titles, value(0) is null and
    // no button is marked.
    setSelectedItem(m_buttons.value(0));
    return page;
}

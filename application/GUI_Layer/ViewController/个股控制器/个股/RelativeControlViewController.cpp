/*
 * Builds the bar in loadView as a horizontal layout: two fixed-size switch buttons, a stretch,
 * then the square pane toggle at the right end. viewDidLoad styles the bar, records the switch
 * buttons and selects the news button. Every accessor calls view() first, so the bar loads on
 * demand. resetSelectedBtn moves the selection mark and records the current button.
 */
#include "RelativeControlViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/PageBarButtonStyle.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Each switch button is this wide and BarHeight tall.
constexpr int SwitchButtonWidth = 80;

} // namespace

RelativeControlViewController::RelativeControlViewController(QObject* parent)
    : ViewController(parent)
{
}

void RelativeControlViewController::resetSelectedBtn(QVButton* button)
{
    for (QVButton* each : allBtnsArr()) {
        each->setIsSelected(each == button);
        if (each == button)
            m_currentSelectedBtn = each;
    }
}

QVBaseView* RelativeControlViewController::contentView()
{
    view();
    return m_contentView;
}

QPushButton* RelativeControlViewController::ziXunControlBtn()
{
    view();
    return m_ziXunControlBtn;
}

QVButton* RelativeControlViewController::xinWenZiXunBtn()
{
    view();
    return m_xinWenZiXunBtn;
}

QVButton* RelativeControlViewController::guanLianBaoJiaBtn()
{
    view();
    return m_guanLianBaoJiaBtn;
}

QList<QVButton*> RelativeControlViewController::allBtnsArr()
{
    view();
    return m_allBtnsArr;
}

QWidget* RelativeControlViewController::loadView()
{
    m_contentView = new QVBaseView;
    m_contentView->setFixedHeight(BarHeight);
    // Both buttons draw a right edge, so only the news button takes a left edge; that leaves one
    // line between them.
    m_xinWenZiXunBtn = makeSwitchButton(u"新闻资讯"_s, true);
    m_guanLianBaoJiaBtn = makeSwitchButton(u"关联报价"_s, false);
    m_ziXunControlBtn = new QPushButton(m_contentView);
    m_ziXunControlBtn->setFlat(true);
    // A click leaves the keys to the page, as the bar's switch buttons do.
    m_ziXunControlBtn->setFocusPolicy(Qt::NoFocus);
    // A square of BarHeight, 26×26.
    m_ziXunControlBtn->setFixedSize(BarHeight, BarHeight);
    auto* layout = new QHBoxLayout(m_contentView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_xinWenZiXunBtn);
    layout->addWidget(m_guanLianBaoJiaBtn);
    // The stretch pushes the toggle to the right end.
    layout->addStretch(1);
    layout->addWidget(m_ziXunControlBtn);
    return m_contentView;
}

void RelativeControlViewController::viewDidLoad()
{
    m_contentView->setBackgroundColor(PanKouColors::BarFill);
    m_contentView->setTopBorder(true);
    m_contentView->setBottomBorder(true);
    m_contentView->setBorderWidth(1.0);
    m_contentView->setBorderColor(PanKouColors::Border);
    m_allBtnsArr = {m_xinWenZiXunBtn, m_guanLianBaoJiaBtn};
    // setIsSelected alone leaves currentSelectedBtn null until resetSelectedBtn runs.
    m_xinWenZiXunBtn->setIsSelected(true);
}

QVButton* RelativeControlViewController::makeSwitchButton(const QString& title, bool leftBorder)
{
    // The parent is m_contentView, so this must run after the content view is made in loadView.
    auto* button = new QVButton(m_contentView);
    button->setText(title);
    button->setFixedSize(SwitchButtonWidth, BarHeight);
    applyPageBarButtonStyle(button);
    button->setRightBorder(true);
    button->setTopBorder(true);
    button->setBottomBorder(true);
    button->setLeftBorder(leftBorder);
    return button;
}

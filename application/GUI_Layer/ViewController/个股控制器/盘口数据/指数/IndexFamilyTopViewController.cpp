/*
 * Builds and fills the view shared by the index-family panels. buildView stacks the head, the
 * state area as returned by the member's wrapper, a stretch and the button bar. buildStateArea
 * makes a caption and a value label for each entry of the model's label table and keeps the value
 * labels by name. On each model change, the head texts and the title are shown again, and every
 * value label takes the text and colour of its cell, found under the same name.
 */
#include "IndexFamilyTopViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Public/QVTools.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Column = IndexFamilyTopModel::Column;

namespace {
constexpr int Margin = 8;
constexpr int StateFontSize = 10;

// Gives a strip its fill and the shared bottom border; the head uses the panel fill and the button
// bar the bar fill.
void styleStrip(QVBaseView* view, const QColor& fill)
{
    view->setBackgroundColor(fill);
    RightTopViewController::drawBottomBorder(view, PanKouColors::Border);
}
}

IndexFamilyTopViewController::IndexFamilyTopViewController(std::unique_ptr<IndexFamilyTopModel> model,
                                                           ForumRule forumRule, const Services& services,
                                                           QObject* parent)
    : RightTopViewController(std::move(model), forumRule, services, parent)
{
}

IndexFamilyTopModel& IndexFamilyTopViewController::familyModel() const
{
    // The cast holds because the constructor accepts only an IndexFamilyTopModel.
    return static_cast<IndexFamilyTopModel&>(model());
}

void IndexFamilyTopViewController::initObjects()
{
    familyModel().initObjects();
}

QWidget* IndexFamilyTopViewController::buildView(
    const std::function<QWidget*(QWidget* parent, QWidget* stateArea)>& wrapStateArea)
{
    auto* view = new QWidget;
    view->setMinimumWidth(Width);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, PanKouColors::PanelFill);
    view->setPalette(palette);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_head = makeHead(view);
    column->addWidget(m_head.view);
    // A member whose state area scrolls gives it the spare height through its stretch.
    QWidget* stateArea = wrapStateArea(view, buildStateArea(view));
    // The wrapper's vertical stretch sets the area's share of spare height; a wrapper that leaves
    // the default stretch of 0 keeps the area at its natural height.
    column->addWidget(stateArea, stateArea->sizePolicy().verticalStretch());
    // Takes whatever height is left, so the button bar sits at the bottom.
    column->addStretch();
    m_functionAreaView = makeButtonBar(view, true);
    column->addWidget(m_functionAreaView);
    return view;
}

QWidget* IndexFamilyTopViewController::buildStateArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(Margin, 2, Margin, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    for (const IndexFamilyTopModel::StateLabel& label : familyModel().stateLabels()) {
        // Second-column labels use grid columns 0 and 1, fourth-column labels use 2 and 3; the
        // entry is the grid row, so a Second and a Fourth label with the same entry share a row.
        const int gridColumn = label.column == Column::Second ? 0 : 2;
        QLabel* caption = makeTextField(area, StateFontSize);
        caption->setText(QString::fromUtf16(label.caption));
        caption->setFixedHeight(StateRowHeight);
        QLabel* value = makeTextField(area, StateFontSize);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFixedHeight(StateRowHeight);
        value->setObjectName(QLatin1String(label.name));
        grid->addWidget(caption, label.entry, gridColumn);
        grid->addWidget(value, label.entry, gridColumn + 1);
        // If two labels had the same name, only the later one would stay in the hash.
        m_valueLabels.insert(QLatin1String(label.name), value);
    }
    // Only the value columns take spare width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return area;
}

void IndexFamilyTopViewController::viewDidLoad()
{
    RightTopViewController::viewDidLoad();
    styleStrip(m_head.view, PanKouColors::PanelFill);
    styleStrip(m_functionAreaView, PanKouColors::BarFill);
}

void IndexFamilyTopViewController::modelChanged()
{
    showHead();
    reloadDataForStateArea();
}

void IndexFamilyTopViewController::showHead()
{
    m_head.name->setText(familyModel().stockNameText());
    m_head.code->setText(familyModel().stockCode());
    showTitle();
}

void IndexFamilyTopViewController::reloadDataForStateArea()
{
    // Walks the same table that buildStateArea used, so each name finds the label created for it.
    for (const IndexFamilyTopModel::StateLabel& label : familyModel().stateLabels()) {
        const IndexFamilyTopModel::Cell cell = familyModel().stateCell(label);
        QLabel* value = m_valueLabels.value(QLatin1String(label.name));
        value->setText(cell.text);
        QPalette palette = value->palette();
        palette.setColor(QPalette::WindowText, cell.color);
        value->setPalette(palette);
    }
}

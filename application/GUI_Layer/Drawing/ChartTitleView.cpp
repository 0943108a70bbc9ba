#include "GUI_Layer/Drawing/ChartTitleView.h"

#include "GUI_Layer/Drawing/ChartHeaderStyle.h"

#include <QVariant>

ChartTitleView::ChartTitleView(QObject* parent)
    : ViewController(parent)
{
}

QVBaseView* ChartTitleView::newBar(int width, int height)
{
    auto* bar = new QVBaseView;
    bar->resize(width, height);
    bar->setFixedHeight(height);
    return bar;
}

TitleTextField* ChartTitleView::newNameField(QWidget* parent)
{
    return new TitleTextField(QStringLiteral("--"), ChartHeaderStyle::nameFont(), ChartHeaderStyle::DefaultText,
                              parent);
}

TitleTextField* ChartTitleView::newLegend(const QString& text, const QColor& colour, QWidget* parent)
{
    return new TitleTextField(text, ChartHeaderStyle::textFont(), colour, parent);
}

void ChartTitleView::setIfGiven(TitleTextField* field, const QVariant& text)
{
    if (text.isNull())
        return;
    field->setText(text.toString());
    field->sizeToFit();
}

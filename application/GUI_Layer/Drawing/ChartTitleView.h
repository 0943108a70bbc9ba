#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "Platform/ViewController.h"

#include <QPointer>

class QColor;
class QVariant;

// What the chart headers share: a bar of fixed height holding a name field and line
// legends in the header style, made when the view loads; reaching a field loads it.
class ChartTitleView : public ViewController
{
    Q_OBJECT

public:
    explicit ChartTitleView(QObject* parent = nullptr);

protected:
    template <typename View>
    View* loaded(const QPointer<View>& member)
    {
        view();
        return member;
    }
    // `width` wide to begin with, always `height` high.
    static QVBaseView* newBar(int width, int height);
    // "--" in the name font.
    static TitleTextField* newNameField(QWidget* parent);
    static TitleTextField* newLegend(const QString& text, const QColor& colour, QWidget* parent);
    // The text, fitted; a null entry keeps the field's text.
    static void setIfGiven(TitleTextField* field, const QVariant& text);
};

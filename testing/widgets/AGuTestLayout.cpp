#include "AGuTestLayout.h"

FamilyPageContainerLayout::Geometry aGuTestGeometry()
{
    FamilyPageContainerLayout::Geometry geometry;
    geometry.size = QSizeF(1000, 700);
    PageContainerPaneFrames& p = geometry.panes;
    p.bottomPane = QRectF(0, 0, 740, 147);
    p.switchBar = QRectF(0, 147, 740, 26);
    p.stateStrip = QRectF(0, 173, 740, 23);
    p.chartArea = QRectF(0, 196, 740, 474);
    p.titleStrip = QRectF(0, 452, 740, 22);
    p.chartSlot = QRectF(0, 0, 740, 452);
    p.topBar = QRectF(0, 670, 740, 30);
    p.rightColumn = QRectF(740, 0, 260, 700);
    return geometry;
}

std::function<QWidget*(FamilyPageOutlets&)> aGuTestLayout()
{
    return [](FamilyPageOutlets& outlets) {
        return FamilyPageContainerLayout::build(QStringLiteral("AGuPageContainerController"), aGuTestGeometry(),
                                                FamilyPageContainerLayout::Menu::ChartsAndDiagnosis, outlets);
    };
}

std::function<QWidget*(FamilyPageOutlets&)> familyTestLayout(const QString& className,
                                                             FamilyPageContainerLayout::Menu menu)
{
    return [className, menu](FamilyPageOutlets& outlets) {
        return FamilyPageContainerLayout::build(className, aGuTestGeometry(), menu, outlets);
    };
}

/*
 * Returns the single fixed palette; the floating box layer has alpha 204.
 */
#include "GUI_Layer/Drawing/CrosshairPalette.h"

CrosshairPalette CrosshairPalette::standard()
{
    return {QColor(212, 229, 250), QColor(248, 249, 251, qRound(0.8 * 255)), QColor(30, 50, 65),
            QColor(178, 201, 230)};
}

/*
 * Reads the buffer as a text reply and splits its content on '|', so "a||b|" gives ["a", "b"].
 */
#include "Deep_Layer/StuffNewStockListModel.h"

#include "Deep_Layer/StuffTextModel.h"

StuffNewStockListModel::StuffNewStockListModel(QByteArrayView buffer)
{
    const StuffTextModel text(buffer);
    m_title = text.title();
    m_textArray = text.content().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    m_tipId = text.textId();
}

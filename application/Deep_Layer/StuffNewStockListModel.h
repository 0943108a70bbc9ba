#pragma once

#include "Deep_Layer/StuffBaseModel.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// A list reply: the layout of a text reply whose content is a "|"-separated list.
class StuffNewStockListModel : public StuffBaseModel
{
public:
    StuffNewStockListModel() = default;
    explicit StuffNewStockListModel(QByteArrayView buffer);

    const QString& title() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    // Empty parts are dropped.
    const QStringList& textArray() const { return m_textArray; }
    void setTextArray(const QStringList& value) { m_textArray = value; }
    std::int32_t tipId() const { return m_tipId; }
    void setTipId(std::int32_t value) { m_tipId = value; }

private:
    QString m_title;
    QStringList m_textArray;
    std::int32_t m_tipId = 0;
};

/*
 * Splits a broker's underscore-joined type data into its six fields and clears most of them on
 * reset.
 */
#include "Trade/serverListDataModel.h"

#include <QStringList>

#include <array>

serverListDataModel::serverListDataModel(const QString& name, const QString& typeData, const QString& typeId)
{
    // A null typeData yields no items and leaves all six fields "". For "a_b", m_qsid becomes "a",
    // m_yybrid "b", and the rest stay "".
    const QStringList items = typeData.isNull() ? QStringList() : typeData.split(u'_');
    const std::array<QString*, 6> fields{&m_qsid, &m_yybrid, &m_yybid, &m_version, &m_authType, &m_accountType};
    for (std::size_t i = 0; i < fields.size() && qsizetype(i) < items.size(); ++i)
        *fields[i] = items.at(qsizetype(i));
    m_brokerName = name;
    m_connectMode = typeId;
}

// The two type lists stay.
void serverListDataModel::resetData()
{
    for (QString* field : {&m_qsid, &m_yybrid, &m_yybid, &m_version, &m_brokerName, &m_connectMode})
        *field = QString("");
}

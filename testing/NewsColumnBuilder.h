#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A news column's text reply as the quote server sends it, GB18030: an optional infoid, an
// optional <stock> element, then for each news text its <time>, wrapped <title> and <id>. The
// tag lists can be given apart, so that they disagree.
class NewsColumnBuilder
{
public:
    NewsColumnBuilder& setInfoId(std::optional<qint64> infoId);
    // nullopt: no element at all; "" an empty one.
    NewsColumnBuilder& setStock(std::optional<QString> code);
    NewsColumnBuilder& addItem(qint64 time, const QString& title, const QString& id);
    NewsColumnBuilder& addTime(qint64 time);
    NewsColumnBuilder& addTitle(const QString& title);
    // A title element as it stands, without the wrapping.
    NewsColumnBuilder& addRawTitle(const QString& element);
    NewsColumnBuilder& addId(const QString& id);

    QString text() const;
    QByteArray build() const;

private:
    std::optional<qint64> m_infoId;
    std::optional<QString> m_stock;
    QStringList m_times;
    QStringList m_titles;
    QStringList m_ids;
};

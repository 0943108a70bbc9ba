/*
 * Collects time, title and id tags in three separate lists and joins them by index only when
 * text() or build() runs, so the setters and adders may be called in any order.
 */
#include "NewsColumnBuilder.h"

#include <QStringEncoder>

NewsColumnBuilder& NewsColumnBuilder::setInfoId(std::optional<qint64> infoId)
{
    m_infoId = infoId;
    return *this;
}

NewsColumnBuilder& NewsColumnBuilder::setStock(std::optional<QString> code)
{
    m_stock = std::move(code);
    return *this;
}

NewsColumnBuilder& NewsColumnBuilder::addItem(qint64 time, const QString& title, const QString& id)
{
    // Adds one tag to each list, which keeps the three lists the same length.
    return addTime(time).addTitle(title).addId(id);
}

NewsColumnBuilder& NewsColumnBuilder::addTime(qint64 time)
{
    m_times.append(QStringLiteral("<time>%1</time>").arg(time));
    return *this;
}

NewsColumnBuilder& NewsColumnBuilder::addTitle(const QString& title)
{
    return addRawTitle(QStringLiteral("<title><![CDATA[%1]]></title>").arg(title));
}

NewsColumnBuilder& NewsColumnBuilder::addRawTitle(const QString& element)
{
    m_titles.append(element);
    return *this;
}

NewsColumnBuilder& NewsColumnBuilder::addId(const QString& id)
{
    m_ids.append(QStringLiteral("<id>%1</id>").arg(id));
    return *this;
}

QString NewsColumnBuilder::text() const
{
    QString text = QStringLiteral("<list");
    if (m_infoId)
        text += QStringLiteral(" infoid=\"%1\"").arg(*m_infoId);
    text += QStringLiteral(">\n");
    if (m_stock)
        text += QStringLiteral("<stock>%1</stock>\n").arg(*m_stock);
    // The number of items follows the longest list, and a shorter list leaves its tag out of the
    // later items: two times and one title give a second item holding only its time.
    const qsizetype rows = std::max({m_times.size(), m_titles.size(), m_ids.size()});
    for (qsizetype i = 0; i < rows; ++i) {
        text += QStringLiteral("<item>\n");
        for (const QStringList* tags : {&m_times, &m_titles, &m_ids}) {
            if (i < tags->size())
                text += tags->at(i) + u'\n';
        }
        text += QStringLiteral("</item>\n");
    }
    return text + QStringLiteral("</list>\n");
}

// The finished text is encoded as GB18030 bytes.
QByteArray NewsColumnBuilder::build() const { return QStringEncoder("GB18030").encode(text()); }

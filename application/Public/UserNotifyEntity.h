#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QJsonObject;

// One notice of the notice service: its time stamp, name (the offered version for the
// version notice) and the texts and image addresses of its entries. Every field is absent
// until a reply fills it; a plain value, copied whole.
class UserNotifyEntity
{
public:
    // Fills the entity from a notice object. Without a "data" member nothing is set; with
    // one, the lists are set (possibly empty) from the entries of "data"/"ad", and a later
    // entry's "name" or "mtime" wins. Members of the wrong type count as absent.
    void analyseDataDic(const QJsonObject& notice);

    const std::optional<QString>& mtime() const { return m_mtime; }
    void setMtime(const std::optional<QString>& mtime) { m_mtime = mtime; }
    const std::optional<QString>& name() const { return m_name; }
    void setName(const std::optional<QString>& name) { m_name = name; }
    const std::optional<QStringList>& textArray() const { return m_textArray; }
    void setTextArray(const std::optional<QStringList>& texts) { m_textArray = texts; }
    const std::optional<QStringList>& imageArray() const { return m_imageArray; }
    void setImageArray(const std::optional<QStringList>& images) { m_imageArray = images; }

    bool operator==(const UserNotifyEntity&) const = default;

private:
    std::optional<QString> m_mtime;
    std::optional<QString> m_name;
    std::optional<QStringList> m_textArray;
    std::optional<QStringList> m_imageArray;
};

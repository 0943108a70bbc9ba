/*
 * Turns one attribute map into a broker item's fields and its broker value text. setDataSource
 * reads each attribute, normalising four of them, translates auth_type and account_type through
 * the trade string table, and derives brokerName from authmode. The string table comes from the
 * loadString collaborator or the shared configmanager and is read afresh on each translation.
 * getBrokerValue joins the fields with "_", then that text, the connect mode and brokerName with
 * ",".
 */
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsBrokerItemModel.h"

#include "Trade/configmanager.h"
#include "Trade/servercfgManager.h"
#include "Trade/tools.h"

#include <QStringList>

namespace {

// Used both to split the incoming codes and to end each translated entry.
const QString TypeSeparator = QStringLiteral("|");

// Missing, empty, "NULL" and "NUL" attributes read as empty text.
QString normalised(const QVariantMap& attributes, const char* name)
{
    return tools::stringIsNilOrEmpty(attributes.value(QLatin1String(name)).toString(), QString());
}

// A missing attribute stays a null text.
QString attribute(const QVariantMap& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toString();
}

// The longest leading run of characters that each occur in the set.
QString leadingRunOf(const QString& text, const QString& characters)
{
    // Matching is case-sensitive; for text "ABc1" and the set "ABC" the run is "AB".
    qsizetype length = 0;
    while (length < text.size() && characters.contains(text.at(length)))
        ++length;
    return text.left(length);
}

} // namespace

AddQsBrokerItemModel::AddQsBrokerItemModel()
    : AddQsBrokerItemModel(Collaborators())
{
}

AddQsBrokerItemModel::AddQsBrokerItemModel(const Collaborators& collaborators)
    : m_with(collaborators)
{
}

void AddQsBrokerItemModel::setDataSource(const QVariantMap& attributes)
{
    // The type translations and brokerName come last because brokerName reads m_qsName and
    // m_yybName set above.
    m_yybrid = normalised(attributes, "yybrid");
    m_zjzh = attribute(attributes, "zjzh");
    m_qsid = normalised(attributes, "qsid");
    m_yybid = normalised(attributes, "yybid");
    m_yybName = attribute(attributes, "yyb_name");
    m_yybArea = attribute(attributes, "yyb_area");
    m_yybfunc = attribute(attributes, "yybfunc");
    m_qsName = attribute(attributes, "qs_name");
    m_authmode = attribute(attributes, "authmode");
    m_configUrl = attribute(attributes, "config_url");
    m_wtVersion = normalised(attributes, "wt_version");
    setAuth_type(attribute(attributes, "auth_type"));
    setAccount_type(attribute(attributes, "account_type"));
    // With qs_name "P" and yyb_name "Q", authmode "0" gives "P-Q"; any other or missing authmode
    // gives "P".
    m_brokerName = m_authmode == QLatin1String("0") ? QStringLiteral("%1-%2").arg(m_qsName, m_yybName) : m_qsName;
}

void AddQsBrokerItemModel::setAuth_type(const QString& codes)
{
    // Cleared first so that empty codes leave empty text rather than the previous translation.
    m_authType = QString("");
    if (tools::isNilOrEmpty(codes))
        return;
    // A table that cannot be split gives an empty map, so every code then falls to the "HT" rule
    // below.
    const tools::KeyValues names =
        tools::splitString(loadString(QStringLiteral("WT_LOGIN_AUTH_TYPE")), TypeSeparator, QStringLiteral("-"))
            .value_or(tools::KeyValues());
    // For codes "A|XHT" with "A" named "N", the result is "N|HT|"; an empty code, such as after a
    // trailing "|", has no name and no "HT" and is dropped.
    for (const QString& code : codes.split(TypeSeparator)) {
        QString name = names.value(code);
        if (tools::isNilOrEmpty(name)) {
            if (!code.contains(QLatin1String("HT")))
                continue;
            name = QStringLiteral("HT");
        }
        m_authType += name + TypeSeparator;
    }
}

void AddQsBrokerItemModel::setAccount_type(const QString& types)
{
    // The first character is dropped before splitting, whatever it is.
    m_accountType = tools::isNilOrEmpty(types)
                        ? QString("")
                        : splitStr(types.mid(1), loadString(QStringLiteral("WT_LOGIN_ACCOUNT_TYPE_FRONT")), TypeSeparator);
}

QString AddQsBrokerItemModel::splitStr(const QString& text, const QString& frontCharacters,
                                       const QString& separator) const
{
    QString answer("");
    // Any empty input gives empty text.
    if (tools::isNilOrEmpty(text) || tools::isNilOrEmpty(frontCharacters) || tools::isNilOrEmpty(separator))
        return answer;
    const QString knownTypes = loadString(QStringLiteral("WT_LOGIN_ACCOUNT_TYPE"));
    // For a part "AB123" with prefix characters "AB", the entry is "AB-123|"; a part made only of
    // prefix characters is dropped because the prefix must be shorter than the part.
    for (const QString& part : text.split(separator)) {
        if (tools::isNilOrEmpty(part))
            continue;
        const QString prefix = leadingRunOf(part, frontCharacters);
        // knownTypes.contains searches the table's text for the prefix, so any substring of it
        // counts as known.
        if (!prefix.isEmpty() && knownTypes.contains(prefix) && prefix.size() < part.size())
            answer += prefix + QLatin1Char('-') + part.mid(prefix.size()) + TypeSeparator;
    }
    return answer;
}

QString AddQsBrokerItemModel::getBrokerValue() const
{
    // Empty fields leave adjacent underscores, and the auth and account texts keep their trailing
    // "|".
    const QString typeData = QStringList{m_qsid, m_yybrid, m_yybid, m_wtVersion, m_authType, m_accountType}.join(u'_');
    const QString connectMode =
        m_with.newConnectMode ? m_with.newConnectMode() : servercfgManager::shareInstance().getNewConnectMode();
    return QStringList{typeData, connectMode, m_brokerName}.join(u',');
}

QString AddQsBrokerItemModel::loadString(const QString& key) const
{
    return m_with.loadString ? m_with.loadString(key) : configmanager::shareInstance().loadString(key);
}

/*
 * Keeps a broker's saved logins as a list of "account-code" texts, newest first, and turns the
 * list into and back from the Base64 text kept in settings. Entries are only listed as accounts
 * when they split cleanly at "-".
 */
#include "Trade/GUI_Layer/WindowController/WTLogin/SavedAccountList.h"

#include "Trade/tools.h"

using namespace Qt::StringLiterals;

namespace {

const QString EntryEnd = u";"_s;
const QString CodeSeparator = u"-"_s;

QString entryOf(const QString& account, const QString& code)
{
    return account + CodeSeparator + code;
}

} // namespace

SavedAccountList SavedAccountList::fromStored(const QString& base64)
{
    SavedAccountList list;
    // SkipEmptyParts drops the empty piece after the final ";" and any empty entry, so "a-0;;b-1;"
    // gives the two entries "a-0" and "b-1".
    list.m_entries = tools::Base64Decode(base64).split(EntryEnd, Qt::SkipEmptyParts);
    return list;
}

QString SavedAccountList::toStored() const
{
    QString text;
    for (const QString& entry : m_entries)
        text += entry + EntryEnd;
    return tools::Base64Encode(text);
}

void SavedAccountList::addNewest(const QString& account, const QString& code)
{
    const QString entry = entryOf(account, code);
    // Removing every copy before prepending keeps the entry once and moves an older copy to the
    // front.
    m_entries.removeAll(entry);
    m_entries.prepend(entry);
}

// A code never holds "-", so the entry is the account's when all that follows it is one code.
void SavedAccountList::removeAccount(const QString& account)
{
    const QString prefix = account + CodeSeparator;
    m_entries.removeIf([&prefix](const QString& entry) {
        return entry.startsWith(prefix) && !entry.mid(prefix.size()).contains(CodeSeparator);
    });
}

QStringList SavedAccountList::accounts() const
{
    QStringList listed;
    for (const QString& entry : m_entries) {
        const QStringList parts = entry.split(CodeSeparator);
        // "a-b-0" splits into three parts and is skipped; a repeated account keeps the place of
        // its newest entry.
        if (parts.size() == 2 && !listed.contains(parts.front()))
            listed << parts.front();
    }
    return listed;
}

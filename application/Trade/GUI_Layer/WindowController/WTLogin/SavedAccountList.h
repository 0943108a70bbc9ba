#pragma once

#include <QString>
#include <QStringList>

// The saved accounts of one broker: entries of an account, "-" and its account-type code, the
// newest first, each entry once. Stored as the Base64 of the text "a-0;b-1;" (UTF-8); an empty
// list is stored as an empty value. Accounts only, never a password.
class SavedAccountList
{
public:
    // Undecodable or empty stored text gives an empty list; empty entries are dropped.
    static SavedAccountList fromStored(const QString& base64);
    QString toStored() const;

    // The entry goes first; the same entry further down goes.
    void addNewest(const QString& account, const QString& code);
    // Every entry of the account, whatever its code.
    void removeAccount(const QString& account);

    // Of the entries that split at "-" into exactly two parts, each account once, newest first:
    // an account with "-" in it is kept but not listed.
    QStringList accounts() const;
    const QStringList& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    QStringList m_entries;
};

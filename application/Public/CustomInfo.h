#pragma once

#include "Public/ServerInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class QMenuBar;

// The broker customisation of this build: a broker build bundles the property list
// "dingzhi.plist" (broker name, quote servers, fixed login account, address and text
// overrides, flags that hide features); a build without it is the maker's own edition, in
// which every flag takes its default and every value is absent.
//
// Loading (constructor): the bundle's file is put in force; a saved copy in the broker data
// folder is used instead when its "VERSION" text equals the bundle's, else the bundle's file
// replaces it (written through a temporary file and a rename). The customisation and the
// server list never change afterwards.
//
// The bundle's file is found at resourcePath(), which tests and the login packet's read of
// "QSID" share. Main thread only, apart from the once-only creation of sharedInstance().
class CustomInfo
{
public:
    static constexpr const char* BundledResource = ":/dingzhi.plist";
    static constexpr const char* SavedCopyName = "dingzhi.plist";

    // Where the bundle's customisation file is looked for: BundledResource unless set (an
    // empty text restores it). Set before sharedInstance() is first used.
    static QString resourcePath();
    static void setResourcePath(const QString& path);

    // Loaded from resourcePath() on first use; never destroyed.
    static CustomInfo& sharedInstance();

    explicit CustomInfo(const QString& resourcePath);

    // Flag "QSCUSTOMIZED".
    bool isQSCustomizedVersion() const;
    // Text "QSNAME", or a null text.
    QString getQSName() const;
    // Whether the text is not empty and equals "QSNAME".
    bool isQS(const QString& name) const;

    // A flag reads true when it is a true boolean, a number other than 0, or a text starting
    // (after blanks, a sign and zeros) with Y, T or a digit 1-9, in either case. The default
    // when the key is empty, absent, or holds a list or dictionary.
    bool getBooleanValueOfKey(const QString& key, bool defaultValue) const;
    // A number (whole part), a boolean (0 or 1) or the leading integer of a text; the default
    // as for flags.
    qint64 getIntegerValueOfKey(const QString& key, qint64 defaultValue) const;
    // Invalid when absent or without a customisation.
    QVariant getValueOfKey(const QString& key) const;

    // The usable servers of "HQSERVER", in list order; empty when none.
    const QList<ServerInfo>& getServers() const { return m_hqServer; }
    // The usable servers of the key's "name=addr:port|..." text; empty when none.
    QList<ServerInfo> loadServer(const QString& key) const;

    // Retitles main-menu items after "REPLACEDMAINMENUTITLE" ("0-2=Title|..."): each index of
    // a path picks an item of the current menu and moves into its submenu; the last item
    // picked takes the title. An entry naming an index that does not exist (or a non-number)
    // changes nothing.
    void replaceMainMenuTitle(QMenuBar* mainMenu) const;

    // The broker data folder: the documents folder, "/", then "QSNAME" (nothing without one);
    // with a sub-folder, that (joined by one "/") and a final "/". Created
    // with its parents when missing and asked to; a null text when missing and not created.
    QString getSaveDataPathWithSubDir(const QString& subDir, bool create = true) const;

    const std::optional<QVariantMap>& configInfo() const { return m_configInfo; }
    const QList<ServerInfo>& hqServer() const { return m_hqServer; }
    int currHqServerIndex() const { return m_currHqServerIndex; }
    void setCurrHqServerIndex(int index) { m_currHqServerIndex = index; }
    int lastIndex() const { return m_lastIndex; }
    void setLastIndex(int index) { m_lastIndex = index; }

    // A cursor over the servers (kept for the server rotation; nothing moves it yet).
    int getServerCount() const { return int(m_hqServer.size()); }
    // The next server, back to the first after the last; nothing without servers.
    void moveToNextServer();
    // The server at the index, or nothing when the index is outside the list.
    std::optional<ServerInfo> getCurrServer() const;
    bool isLastServer() const { return m_currHqServerIndex == m_lastIndex; }
    void markAsLastServer() { m_lastIndex = m_currHqServerIndex; }

private:
    void load(const QString& resourcePath);

    std::optional<QVariantMap> m_configInfo;
    QList<ServerInfo> m_hqServer;
    int m_currHqServerIndex = 0;
    int m_lastIndex = -1;
};

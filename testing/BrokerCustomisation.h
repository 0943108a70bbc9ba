#pragma once

#include "Fixtures.h"

#include "Platform/PropertyList.h"
#include "Public/CustomInfo.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// A broker customisation for a test: a customised build ("QSCUSTOMIZED", "QSNAME" TESTQS) with
// the given values, written to a folder of its own, or one of the fixtures' files.
class BrokerCustomisation
{
public:
    explicit BrokerCustomisation(const QVariantMap& values)
    {
        QVariantMap all = values;
        all.insert(QStringLiteral("QSCUSTOMIZED"), true);
        all.insert(QStringLiteral("QSNAME"), QStringLiteral("TESTQS"));
        const QString path = m_folder.filePath(QStringLiteral("dingzhi.plist"));
        PropertyList::write(all, path);
        m_info = std::make_unique<CustomInfo>(path);
    }
    explicit BrokerCustomisation(const char* fixture)
        : m_info(std::make_unique<CustomInfo>(fixturePath(QString::fromLatin1(fixture))))
    {
    }
    const CustomInfo* info() const { return m_info.get(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<CustomInfo> m_info;
};

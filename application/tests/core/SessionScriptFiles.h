#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

// The session script files of a folder, run by a test's runner: the failure, or an empty text.
template <typename Run>
void expectScriptPasses(const char* folder, const char* name, Run run)
{
    QFile file(QString::fromUtf8(folder) + u'/' + QString::fromLatin1(name));
    const QString error = file.open(QIODevice::ReadOnly) ? run(QString::fromUtf8(file.readAll())) : QStringLiteral("no script");
    EXPECT_TRUE(error.isEmpty()) << name << ": " << error.toStdString();
}

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One request text a FakeQuoteServer read: "key=value&..." as the client wrote it.
struct FakeQuoteRequest
{
    static FakeQuoteRequest parse(int connection, const QString& text);

    // The first value of the key; null when the key is missing.
    QString value(const QString& key) const;
    // The value split at ','; empty when the key is missing or empty.
    QStringList list(const QString& key) const;
    // The "id" field; -1 when missing or not a number.
    int id() const;
    // The "instance" field; -1 when missing or not a number.
    long instance() const;

    int connection = 0;  // index of the connection, in accepting order
    QString text;
    QList<QPair<QString, QString>> fields;  // in text order, split at the first '='
};

#pragma once

#include <QValidator>
#include <QVariant>

// The base of the trade fields' input formatters: an edit is taken as typed or refused (never
// fixed up, Intermediate is never answered), and the value of a field is its text itself, so a
// code keeps its leading zeros and a price its trailing ones.
class TextValueFormatter : public QValidator
{
    Q_OBJECT

public:
    explicit TextValueFormatter(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const final;

    // The value as text: the value itself when it is a text, else a null text.
    static QString stringForObjectValue(const QVariant& value);
    // Stores the text as the value; false when there is no place for it.
    static bool getObjectValue(QVariant* value, const QString& text);

protected:
    virtual bool acceptsEdit(const QString& text) const = 0;
};

#pragma once

#include <QValidator>
#include <QVariant>

// Lets only a whole number into a stock-code field while it is edited: an empty text, or one
// integer with an optional sign and white space around it. The value of the field is the edited
// text itself, so a code keeps its leading zeros.
class NumberFormatterForStockCode : public QValidator
{
    Q_OBJECT

public:
    explicit NumberFormatterForStockCode(QObject* parent = nullptr);

    // Intermediate is never answered: a text that is no integer is refused as typed.
    State validate(QString& input, int& pos) const override;
    static bool isPartialStringValid(const QString& text);

    // The value as text: the value itself when it is a text, else a null text.
    static QString stringForObjectValue(const QVariant& value);
    // Stores the text as the value; false when there is no place for it.
    static bool getObjectValue(QVariant* value, const QString& text);
};

/*
 * Runs each case's text through the validator with the cursor at zero. It expects Acceptable or
 * Invalid as the case says, and the text left unchanged.
 */
#pragma once

#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <QString>
#include <QValidator>

#include <initializer_list>

struct ValidatorCase
{
    const char* text;
    bool accepted;
};

// Each text is accepted whole or refused, and never rewritten.
inline void expectValidates(const QValidator& validator, std::initializer_list<ValidatorCase> cases)
{
    for (const ValidatorCase& c : cases) {
        QString text = QString::fromUtf8(c.text);
        int position = 0;

        const QValidator::State state = validator.validate(text, position);

        // Only Acceptable and Invalid are ever expected, so an Intermediate answer fails every
        // case.
        EXPECT_EQ(state, c.accepted ? QValidator::Acceptable : QValidator::Invalid) << '"' << c.text << '"';
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << "never proposes a replacement";
    }
}

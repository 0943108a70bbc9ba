#pragma once

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

// A styled run of an alert's text: the text (a line feed in it starts a paragraph), its font and
// colour, and the paragraph style of the paragraphs it starts.
struct MultiAlertParagraph
{
    QString text;
    QTextCharFormat character;
    QTextBlockFormat block;
};

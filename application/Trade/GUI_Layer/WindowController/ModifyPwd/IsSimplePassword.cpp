/*
 * Judges a password simple from its length, its number of distinct UTF-16 units, and whether its
 * units all rise, fall or repeat by one fixed step.
 */
#include "Trade/GUI_Layer/WindowController/ModifyPwd/IsSimplePassword.h"

#include <QSet>
#include <QString>

namespace {

constexpr qsizetype ShortestNotSimple = 6;
constexpr qsizetype FewestDistinctNotSimple = 3;
// Past this many distinct units the text is taken as strong without looking further.
constexpr qsizetype DistinctUnitsLimit = 40;

// Needs at least two units; it is only reached with six or more. Example: "abcdef" steps +1
// throughout and returns true, while "abcdeg" breaks at the last pair.
bool isStepRun(const QString& text)
{
    const int step = text.at(1).unicode() - text.at(0).unicode();
    if (step < -1 || step > 1)
        return false;
    for (qsizetype i = 2; i < text.size(); ++i) {
        if (text.at(i).unicode() - text.at(i - 1).unicode() != step)
            return false;
    }
    return true;
}

} // namespace

bool IsSimplePassword(const QString& text)
{
    if (text.isEmpty())
        return false;
    if (text.size() < ShortestNotSimple)
        return true;
    QSet<char16_t> distinct;
    for (const QChar unit : text) {
        distinct.insert(unit.unicode());
        if (distinct.size() >= DistinctUnitsLimit)
            return false;
    }
    return distinct.size() < FewestDistinctNotSimple || isStepRun(text);
}

#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The words of the session scripts' lines.
namespace ScriptWords {

// "400ms", "3s"; none for anything else.
std::optional<std::chrono::milliseconds> durationOf(const QString& text);

// The value of "name=value" among the words; null when absent.
QString optionOf(const QStringList& words, const QString& name);

} // namespace ScriptWords

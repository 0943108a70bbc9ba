#pragma once

class QString;

// Whether a new password is too easy to guess, judged on its UTF-16 code units: 1 to 5 units;
// fewer than 3 distinct units; or a run whose units all step by the same -1, 0 or +1 ("123456",
// "fedcba"). A text of 40 or more distinct units is never simple; an empty one neither.
bool IsSimplePassword(const QString& text);

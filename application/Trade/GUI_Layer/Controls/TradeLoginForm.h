#pragma once

#include "Platform/Gradient.h"

class QString;

// What the trade login windows share: the progress drawn over the login button and where a
// failure text sends the keyboard focus. GUI thread.
namespace TradeLoginForm {

// Tinted from the left up to the fraction (clamped to 0..1), clear after it.
Gradient progressGradient(double fraction);

// A failure text about the account rather than the password: it names none of "密码" and one of
// "户", "帐", "账", "号".
bool errorPointsAtAccount(const QString& error);

} // namespace TradeLoginForm

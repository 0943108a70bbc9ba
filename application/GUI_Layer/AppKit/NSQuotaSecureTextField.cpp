/*
 * Makes a quota text field that hides typed characters, as a password field does.
 */
#include "GUI_Layer/AppKit/NSQuotaSecureTextField.h"

NSQuotaSecureTextField::NSQuotaSecureTextField(QWidget* parent, NotificationCenter* center)
    : QVQuotaTextField(parent, center)
{
    setEchoMode(QLineEdit::Password);
}

#pragma once

#include "GUI_Layer/AppKit/QVQuotaTextField.h"

// The password input of the application's text boxes: a QVQuotaTextField that
// shows no characters.
class NSQuotaSecureTextField : public QVQuotaTextField
{
    Q_OBJECT

public:
    explicit NSQuotaSecureTextField(QWidget* parent = nullptr, NotificationCenter* center = nullptr);
};

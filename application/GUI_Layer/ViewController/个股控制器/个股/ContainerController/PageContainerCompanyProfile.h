#pragma once

class QObject;
class QVButton;

// A container with a company-profile button; F10 presses it.
class PageContainerCompanyProfile
{
public:
    virtual ~PageContainerCompanyProfile() = default;
    virtual QVButton* companyProfileButton() const = 0;
    // The button's action; `sender` is the button.
    virtual void geguClick(QObject* sender) = 0;
};

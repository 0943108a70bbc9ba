#pragma once

#include <QtGlobal>

// The host of an ex-rights menu. Answering the choice is optional: a host that
// handles it says so in handlesExRightSubMenuItemSelected().
class ExRightSwitchDelegate
{
public:
    virtual ~ExRightSwitchDelegate() = default;
    virtual bool handlesExRightSubMenuItemSelected() const { return false; }
    virtual void exRightSubMenuItemSelected(qint64) {}
};

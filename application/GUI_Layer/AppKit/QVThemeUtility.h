#pragma once

class QObject;

// Decides which views a theme change may touch.
class QVThemeUtility
{
public:
    // True when the object's exact class (not a base class) is named in the theme
    // manager's response set.
    static bool shouldChangeTheme(const QObject* object);
};

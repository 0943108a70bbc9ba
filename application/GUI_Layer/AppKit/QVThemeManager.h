#pragma once

#include <QSet>
#include <QString>

class QMetaObject;
class QWidget;

// The colour theme of the application, 0 white or 1 black, announced by
// QVThemeTypeWhiteNotification and QVThemeTypeBlackNotification (no object) on the
// shared notification centre. A change also walks every top-level widget, depth
// first, parents before children, and lets each view that themes itself react;
// only views whose class is named in the response set (exact class, not subclasses)
// change. The theme is not kept between runs; every run starts white.
//
// One instance for the process, made on first use (thread-safe); it exists before
// main runs, because the table view registers itself with it at static
// initialisation. Theme changes belong to the GUI thread.
class QVThemeManager
{
public:
    enum ThemeType : quint64 { White = 0, Black = 1 };

    static QVThemeManager& sharedInstance();

    static quint64 currentThemeType();
    static void changeThemeToWhiteTheme();
    static void changeThemeToBlackTheme();
    // The walk over one view tree.
    static void changeTheme(QWidget* view);
    static void addClassToResponseSet(const QMetaObject& type);
    static void removeClassFromResponseSet(const QMetaObject& type);

    // Ignored when unchanged unless isSecondLogin is set; numbers other than 0 and 1
    // are stored but announce nothing (the walk still runs).
    void setThemeType(quint64 themeType);
    quint64 themeType() const;
    // Makes the next setThemeType() apply even an unchanged theme.
    bool isSecondLogin() const;
    void setIsSecondLogin(bool isSecondLogin);
    QSet<QString> responseClasses() const;
    void setResponseClasses(const QSet<QString>& classNames);

private:
    QVThemeManager() = default;
    static void announce(quint64 themeType);
    static void walkTopLevelWidgets();

    quint64 m_themeType = White;
    bool m_isSecondLogin = false;
    QSet<QString> m_responseClasses;
};

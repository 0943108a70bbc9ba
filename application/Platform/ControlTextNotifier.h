#pragma once

#include <QLatin1StringView>
#include <QObject>

class NotificationCenter;
class QFocusEvent;
class QLineEdit;
struct Notification;

// Makes a line edit announce its editing on the notification centre, as the
// platform's text controls do: did change on every edit by the user (not on text
// set by the program), did begin editing at the first such edit, did end editing
// when the user leaves the field or presses Return after editing. The object of
// each post is the field (a QObject* in the variant).
class ControlTextNotifier : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView DidChange{"NSControlTextDidChangeNotification"};
    static constexpr QLatin1StringView DidBeginEditing{"NSControlTextDidBeginEditingNotification"};
    static constexpr QLatin1StringView DidEndEditing{"NSControlTextDidEndEditingNotification"};

    // Once per field; later calls keep the first centre. A null centre means the
    // shared one.
    static void install(QLineEdit* field, NotificationCenter* center = nullptr);
    static bool isInstalled(const QLineEdit* field);

    // The centre the field posts on; the shared one when nothing was installed.
    static NotificationCenter& centerOf(const QLineEdit* field);
    static void post(QLatin1StringView name, QLineEdit* field);
    // The field a post names, or null.
    static QObject* sender(const Notification& notification);
    // Whether a focus change takes the focus from or to a field; another window or a
    // popup taking the keyboard leaves the field focused.
    static bool movesTheFocus(const QFocusEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ControlTextNotifier(QLineEdit* field, NotificationCenter& center);
    void userEdited();
    void endEditing();

    QLineEdit* m_field;
    NotificationCenter& m_center;
    bool m_editing = false;
};

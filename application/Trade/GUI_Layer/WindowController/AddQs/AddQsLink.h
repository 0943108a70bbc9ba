#pragma once

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QUrl;

// One address the add-broker page loads, read as an instruction to its window: the query key
// "action" names the action ("close", "add", "remove", "frame", "showalert"), the other keys are
// its parameters. What it asks for is worked out here; the window only carries it out.
//
// Only documents on the add-broker page's own service (http or https, its host and port) speak
// for the page: an action of any other document is none, since "add" writes the trade library's
// broker configuration.
//
// The query is taken as it stands in the address (percent escapes kept): the text after the
// first "?" split at "&" into pairs and each pair at "=", a pair of another shape dropped, a later
// key replacing an earlier one. "frame" sizes are read as floating-point numbers (no number reads
// as 0), kept within the screen and centred on it; a size of 0 or less is no frame. "showalert"
// text is percent-decoded as strict UTF-8 (anything else gives empty text).
//
// Contract: a value; any one thread.
class AddQsLink
{
public:
    enum class Action { None, Close, Add, Frame, ShowAlert };
    enum class AfterAction { None, Close, UpApp };
    using Parameters = QHash<QString, QString>;

    // pageHost: the page service's base address; screen: the size of the screen the window centres on.
    AddQsLink(const QUrl& document, const QString& pageHost, const QSize& screen);

    // None when the address has no "?" or no usable pair after it.
    static std::optional<Parameters> parseURL(const QString& address);
    static bool isOnPageHost(const QUrl& document, const QString& pageHost);
    static QString decodedContent(const QString& content);
    static std::optional<QRect> frameOf(const QString& width, const QString& height, const QSize& screen);

    Action action() const { return m_action; }
    // Of "add": the broker id as given, the branch id or empty text.
    const QString& qsid() const { return m_qsid; }
    const QString& yybrid() const { return m_yybrid; }
    // Of "frame".
    const QRect& frame() const { return m_frame; }
    // Of "showalert".
    const QString& message() const { return m_message; }
    AfterAction afterAction() const { return m_afterAction; }

private:
    void read(const Parameters& parameters, const QSize& screen);

    Action m_action = Action::None;
    QString m_qsid;
    QString m_yybrid;
    QRect m_frame;
    QString m_message;
    AfterAction m_afterAction = AfterAction::None;
};

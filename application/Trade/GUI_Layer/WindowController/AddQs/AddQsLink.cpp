/*
 * Reads an address the add-broker page loads into an action and its parameters. The constructor
 * first checks that the document is on the page host (web scheme, host without regard to case,
 * effective port), then splits its fully encoded query into pairs and lets read pick the action. A
 * failed step leaves Action::None and empty fields. The static helpers decode alert text as
 * percent escapes then strict UTF-8, and size frames against the screen and centre them.
 */
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsLink.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringList>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

int effectivePort(const QUrl& url)
{
    return url.port(url.scheme() == "https"_L1 ? 443 : 80);
}

bool isWebScheme(const QUrl& url)
{
    return url.scheme() == "http"_L1 || url.scheme() == "https"_L1;
}

int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// The bytes the escapes stand for; none when an escape is not "%" and two hexadecimal digits.
std::optional<QByteArray> percentDecoded(const QByteArray& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes.append(text[i]);
            continue;
        }
        // An escape needs two following characters; a "%" near the end or a non-hexadecimal digit
        // fails the whole text.
        const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low < 0)
            return std::nullopt;
        // Two hex digits give 0 to 255, so "%41" appends the byte 65.
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    return bytes;
}

// Text that is no number reads as 0.
float sizeOf(const QString& text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok ? value : 0;
}

// The size kept within the screen's; 0 when it is not above 0 (NaN included).
int clampedSize(float size, int screen)
{
    // Comparisons with NaN are false, so NaN takes this branch too.
    if (!(size > 0))
        return 0;
    // A width of 2500 on a 1920-wide screen becomes 1920.
    return qRound(std::min(size, float(screen)));
}

} // namespace

AddQsLink::AddQsLink(const QUrl& document, const QString& pageHost, const QSize& screen)
{
    if (!isOnPageHost(document, pageHost))
        return;
    // Fully encoded text keeps escaped "&" and "=" inside values from splitting pairs.
    if (const std::optional<Parameters> parameters = parseURL(document.toString(QUrl::FullyEncoded)))
        read(*parameters, screen);
}

std::optional<AddQsLink::Parameters> AddQsLink::parseURL(const QString& address)
{
    const qsizetype question = address.indexOf(u'?');
    if (question < 0)
        return std::nullopt;
    Parameters parameters;
    for (const QString& pair : address.mid(question + 1).split(u'&')) {
        // "a=b=c" and "a" are dropped, "=" is kept with an empty key, and a repeated key keeps its
        // last value.
        const QStringList parts = pair.split(u'=');
        if (parts.size() == 2)
            parameters.insert(parts[0], parts[1]);
    }
    // "x?" splits into one empty text, which has one part, so no pair is found.
    if (parameters.isEmpty())
        return std::nullopt;
    return parameters;
}

bool AddQsLink::isOnPageHost(const QUrl& document, const QString& pageHost)
{
    const QUrl page(pageHost);
    // A document without a host never matches, even when the page address has none either.
    if (!isWebScheme(document) || !isWebScheme(page) || document.host().isEmpty())
        return false;
    return document.host().compare(page.host(), Qt::CaseInsensitive) == 0 && effectivePort(document) == effectivePort(page);
}

QString AddQsLink::decodedContent(const QString& content)
{
    if (content.isEmpty())
        return QString();
    const std::optional<QByteArray> bytes = percentDecoded(content.toUtf8());
    if (!bytes)
        return QString();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(*bytes);
    // Invalid or incomplete UTF-8 gives empty text rather than replacement characters.
    return utf8.hasError() ? QString() : text;
}

std::optional<QRect> AddQsLink::frameOf(const QString& width, const QString& height, const QSize& screen)
{
    const int w = clampedSize(sizeOf(width), screen.width());
    const int h = clampedSize(sizeOf(height), screen.height());
    if (w <= 0 || h <= 0)
        return std::nullopt;
    // An 800 by 600 frame on a 1920 by 1080 screen starts at (560, 240).
    return QRect((screen.width() - w) / 2, (screen.height() - h) / 2, w, h);
}

void AddQsLink::read(const Parameters& parameters, const QSize& screen)
{
    // A missing or unknown action word leaves the action None.
    const QString word = parameters.value(u"action"_s);
    if (word == "close"_L1) {
        m_action = Action::Close;
    } else if (word == "add"_L1) {
        m_action = Action::Add;
        m_qsid = parameters.value(u"qsid"_s);
        // A missing yybrid reads as empty text, while a missing qsid stays a null text.
        m_yybrid = parameters.value(u"yybrid"_s, u""_s);
    } else if (word == "frame"_L1) {
        // Without two usable sizes the action stays None and the frame unset.
        if (const std::optional<QRect> frame = frameOf(parameters.value(u"width"_s), parameters.value(u"height"_s), screen)) {
            m_action = Action::Frame;
            m_frame = *frame;
        }
    } else if (word == "showalert"_L1) {
        m_action = Action::ShowAlert;
        // A message that fails to decode is empty, yet the action stays ShowAlert; an unknown
        // afteraction leaves None.
        m_message = decodedContent(parameters.value(u"content"_s));
        const QString after = parameters.value(u"afteraction"_s);
        if (after == "close"_L1)
            m_afterAction = AfterAction::Close;
        else if (after == "upapp"_L1)
            m_afterAction = AfterAction::UpApp;
    }
}

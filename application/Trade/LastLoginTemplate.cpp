#include "Trade/LastLoginTemplate.h"

#include "Trade/tools.h"

#include <QList>

namespace {

// The text being filled: stretches of the template and values already put in, which the field
// search skips.
struct Piece
{
    QString text;
    bool value = false;
};
using Pieces = QList<Piece>;

constexpr QChar Dollar = QLatin1Char('$');

// Every occurrence of the token in the template stretches from the index on becomes the value.
void replaceFrom(Pieces& pieces, qsizetype first, const QString& token, const QString& value)
{
    Pieces replaced = pieces.mid(0, first);
    for (qsizetype index = first; index < pieces.size(); ++index) {
        if (pieces[index].value) {
            replaced.append(pieces[index]);
            continue;
        }
        const QStringList parts = pieces[index].text.split(token);
        for (qsizetype part = 0; part < parts.size(); ++part) {
            if (part > 0)
                replaced.append({value, true});
            replaced.append({parts[part], false});
        }
    }
    pieces = replaced;
}

void dropDollarsFrom(Pieces& pieces, qsizetype first)
{
    for (qsizetype index = first; index < pieces.size(); ++index) {
        if (!pieces[index].value)
            pieces[index].text.remove(Dollar);
    }
}

QString fieldValue(const LastLoginTemplate::Fields& fields, const QString& name)
{
    const QString value = fields.value(name);
    return tools::isNilOrEmpty(value) ? QString("") : value;
}

} // namespace

QString LastLoginTemplate::fill(const QString& format, const Fields& fields)
{
    QString prepared = format;
    prepared.replace(QStringLiteral("&return&"), QStringLiteral("\n"));
    prepared.replace(QStringLiteral("&tab&"), QStringLiteral("\t"));
    prepared.remove(QStringLiteral("$$"));

    Pieces pieces{{prepared, false}};
    qsizetype index = 0;
    while (index < pieces.size()) {
        const Piece& piece = pieces[index];
        const qsizetype open = piece.value ? -1 : piece.text.indexOf(Dollar);
        if (open < 0) {
            ++index;
            continue;
        }
        const qsizetype close = piece.text.indexOf(Dollar, open + 1);
        if (close < 0) {
            dropDollarsFrom(pieces, index);
            break;
        }
        const QString token = piece.text.mid(open, close - open + 1);
        replaceFrom(pieces, index, token, fieldValue(fields, token.mid(1, token.size() - 2)));
        // The stretch now ends where the token began and its value follows: both are done.
        index += 2;
    }
    QString filled;
    for (const Piece& piece : std::as_const(pieces))
        filled += piece.text;
    return filled;
}

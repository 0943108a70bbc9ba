/*
 * Converts between XML property lists and QVariant trees, and reads and writes them as files.
 * Reader walks a QXmlStreamReader recursively, with one method per element kind, each leaving the
 * reader at that element's end; one failed flag stops the walk and makes the whole document an
 * invalid QVariant. Writer mirrors this over a QXmlStreamWriter and returns false up the recursion
 * at the first value it cannot write. The PropertyList functions wrap both: read enforces the size
 * limit before parsing, and write serialises the whole value before it opens the target through
 * QSaveFile.
 */
#include "Platform/PropertyList.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// Deeper nesting is taken as hostile input.
constexpr int MaximumDepth = 256;

class Reader
{
public:
    explicit Reader(const QByteArray& xml)
        : m_xml(xml)
    {
    }

    // Accepts only a plist root element holding exactly one value; an empty plist or a second
    // value gives an invalid result. Reading on to the end afterwards means an XML error later in
    // the input, such as an unclosed plist, also fails the document.
    QVariant document()
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("plist"))
            return {};
        if (!m_xml.readNextStartElement())
            return {};
        QVariant root = value(0);
        if (m_failed || m_xml.readNextStartElement())
            return {};
        while (!m_xml.atEnd())
            m_xml.readNext();
        return m_xml.hasError() ? QVariant() : root;
    }

private:
    // At a start element; leaves the reader at its end element.
    QVariant value(int depth)
    {
        const auto name = m_xml.name();
        // The root is depth 0 and each container adds one, so a value nested more than 256 levels
        // below the root fails instead of recursing further.
        if (depth > MaximumDepth)
            return fail();
        if (name == QLatin1String("dict"))
            return dictionary(depth);
        if (name == QLatin1String("array"))
            return array(depth);
        if (name == QLatin1String("true") || name == QLatin1String("false"))
            return boolean(name == QLatin1String("true"));
        if (name == QLatin1String("string"))
            return text();
        if (name == QLatin1String("integer"))
            return integer();
        if (name == QLatin1String("real"))
            return real();
        if (name == QLatin1String("data"))
            return data();
        return fail();
    }

    QVariant dictionary(int depth)
    {
        QVariantMap map;
        // Each entry is a key element followed by one value element. A non-key element where a key
        // belongs, or a key with nothing after it, fails. A repeated key replaces the earlier
        // value, because insert overwrites.
        while (!m_failed && m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("key"))
                return fail();
            const QString key = m_xml.readElementText();
            if (!m_xml.readNextStartElement())
                return fail();
            map.insert(key, value(depth + 1));
        }
        return checked(map);
    }

    QVariant array(int depth)
    {
        QVariantList list;
        // The loop ends at the array's end element, or as soon as a nested value has set the
        // failed flag.
        while (!m_failed && m_xml.readNextStartElement())
            list.append(value(depth + 1));
        return checked(list);
    }

    QVariant boolean(bool value)
    {
        // true and false are empty elements; skipping moves the reader to their end element, as
        // value() requires.
        m_xml.skipCurrentElement();
        return checked(value);
    }

    QVariant text() { return checked(m_xml.readElementText()); }

    QVariant integer()
    {
        // Tries qint64 first and falls back to quint64, so 18446744073709551615 reads as an
        // unsigned value. Text that fits neither, including a negative number below the qint64
        // range, fails.
        const QString digits = m_xml.readElementText().trimmed();
        bool ok = false;
        const qint64 signedValue = digits.toLongLong(&ok);
        if (ok)
            return checked(signedValue);
        const quint64 unsignedValue = digits.toULongLong(&ok);
        return ok ? checked(unsignedValue) : fail();
    }

    QVariant real()
    {
        bool ok = false;
        const double number = m_xml.readElementText().trimmed().toDouble(&ok);
        return ok ? checked(number) : fail();
    }

    QVariant data()
    {
        QByteArray encoded = m_xml.readElementText().toLatin1();
        // Whitespace is stripped because stored base64 may be wrapped across lines. Any other
        // character outside base64 aborts the decoding and fails the element.
        encoded.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
        auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? checked(*decoded) : fail();
    }

    QVariant checked(const QVariant& result)
    {
        // Reading element text can itself raise an XML error, for example on a child element
        // inside a string, and that error must fail the document rather than yield partial text.
        return m_xml.hasError() ? fail() : result;
    }

    QVariant fail()
    {
        // Setting the flag is enough to stop every enclosing dictionary and array loop; the value
        // returned here is discarded.
        m_failed = true;
        return {};
    }

    QXmlStreamReader m_xml;
    bool m_failed = false;
};

// XML 1.0 cannot carry most control characters.
bool isWritableText(const QString& text)
{
    // Rejects every code unit below 0x20 except tab, line feed and carriage return, so a string
    // holding a NUL is refused instead of written.
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r');
    });
}

class Writer
{
public:
    explicit Writer(QByteArray* out)
        : m_xml(out)
    {
        m_xml.setAutoFormatting(true);
        // A negative indent makes the writer indent with tabs, one per nesting level.
        m_xml.setAutoFormattingIndent(-1);
    }

    bool document(const QVariant& root)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("plist"));
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        const bool written = value(root);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
        return written;
    }

private:
    bool value(const QVariant& item)
    {
        switch (item.typeId()) {
        case QMetaType::QVariantMap:
            return dictionary(item.toMap());
        case QMetaType::QVariantHash:
            // Copying into a QVariantMap writes the keys in sorted order, so the same hash always
            // gives the same file.
            return dictionary(sorted(item.toHash()));
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return array(item.toList());
        case QMetaType::QString:
            return text(QStringLiteral("string"), item.toString());
        case QMetaType::QByteArray:
            // Any byte array goes out as unwrapped base64, so this case cannot fail.
            m_xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(item.toByteArray().toBase64()));
            return true;
        case QMetaType::Bool:
            m_xml.writeEmptyElement(item.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            return true;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::SChar:
            return text(QStringLiteral("integer"), QString::number(item.toLongLong()));
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
            return text(QStringLiteral("integer"), QString::number(item.toULongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            // The shortest form that reads back as the same double, for example 0.1 rather than
            // 0.10000000000000001.
            return text(QStringLiteral("real"), QString::number(item.toDouble(), 'g', QLocale::FloatingPointShortest));
        default:
            return false;
        }
    }

    static QVariantMap sorted(const QVariantHash& hash)
    {
        QVariantMap map;
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }

    bool dictionary(const QVariantMap& map)
    {
        m_xml.writeStartElement(QStringLiteral("dict"));
        for (auto it = map.begin(); it != map.end(); ++it) {
            // Keys pass through text() too, so a key holding a control character also refuses the
            // value. The dict element is left open on failure, but toXml discards that output once
            // document() returns false.
            if (!text(QStringLiteral("key"), it.key()) || !value(it.value()))
                return false;
        }
        m_xml.writeEndElement();
        return true;
    }

    bool array(const QVariantList& list)
    {
        m_xml.writeStartElement(QStringLiteral("array"));
        for (const QVariant& item : list) {
            if (!value(item))
                return false;
        }
        m_xml.writeEndElement();
        return true;
    }

    // A carriage return goes out as a character reference: a raw one would be read
    // back as a line feed.
    bool text(const QString& element, const QString& content)
    {
        // Example: "a\rb" splits into "a" and "b" and is written as a, then &#13;, then b.
        if (!isWritableText(content))
            return false;
        m_xml.writeStartElement(element);
        const QStringList lines = content.split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                m_xml.writeEntityReference(QStringLiteral("#13"));
            m_xml.writeCharacters(lines[i]);
        }
        m_xml.writeEndElement();
        return true;
    }

    QXmlStreamWriter m_xml;
};

} // namespace

QVariant PropertyList::fromXml(const QByteArray& xml)
{
    return Reader(xml).document();
}

std::optional<QByteArray> PropertyList::toXml(const QVariant& value)
{
    QByteArray out;
    if (!Writer(&out).document(value))
        return std::nullopt;
    return out;
}

QVariant PropertyList::read(const QString& path)
{
    QFile file(path);
    // A file reporting more than the limit is refused before any byte is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaximumFileSize)
        return {};
    // Reading at most one byte past the limit catches a file longer than its reported size without
    // loading all of it.
    const QByteArray xml = file.read(MaximumFileSize + 1);
    if (xml.size() > MaximumFileSize)
        return {};
    return fromXml(xml);
}

std::optional<QVariantMap> PropertyList::readDictionary(const QString& path)
{
    const QVariant root = read(path);
    // The reader builds a QVariantMap for a dict root, so only a dict root passes here; an array
    // root or a failed read gives an empty optional.
    if (root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root.toMap();
}

std::optional<QVariantList> PropertyList::readArray(const QString& path)
{
    const QVariant root = read(path);
    if (root.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return root.toList();
}

bool PropertyList::write(const QVariant& value, const QString& path, Access access)
{
    // The value is serialised before the file is opened, so a refused value leaves the target
    // untouched.
    const auto xml = toXml(value);
    if (!xml)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary file is renamed into place with this mode.
    if (access == Access::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // A short write is a failure; returning without commit leaves the old file in place.
    if (file.write(*xml) != xml->size())
        return false;
    // The rename into place happens only here, and its result is what write() reports.
    return file.commit();
}

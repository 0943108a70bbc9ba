/*
 * Converts the archive's dictionary to and from a property-list root that marks it as one of these
 * archives. Writing runs toFile() over every value, which refuses unsupported types and keys
 * beginning with "$" and rewrites colours as one-entry "$color" dictionaries. fileRoot() then
 * wraps the result with the archiver name and version for PropertyList. Reading checks that
 * wrapper in archiveOfFileRoot(), then runs fromFile(), which turns "$color" dictionaries back
 * into colours. A single refused element anywhere makes the whole conversion give nothing.
 */
#include "Platform/KeyedArchive.h"

#include "Platform/PropertyList.h"

#include <QColor>
#include <QLocale>

#include <cmath>

namespace {

// The file: {"$archiver": ArchiverName, "$version": 1, "$top": {the archive's values}}; a
// colour is {"$color": "r,g,b,a"}.
const QString ArchiverKey = QStringLiteral("$archiver");
const QString VersionKey = QStringLiteral("$version");
const QString TopKey = QStringLiteral("$top");
const QString ColorKey = QStringLiteral("$color");
const QString ArchiverName = QStringLiteral("QovanKeyedArchive");
constexpr qint64 FormatVersion = 1;

QString colorText(const QColor& color)
{
    // Alpha is written as a fraction in its shortest exact form: alpha 128 becomes 128 / 255 =
    // 0.5019607843137255, which reads back as exactly 128.
    const QString alpha = QString::number(color.alpha() / 255.0, 'g', QLocale::FloatingPointShortest);
    return QStringLiteral("%1,%2,%3,%4").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}

// Needs exactly four comma-separated parts: three integers 0-255, then an alpha fraction.
std::optional<QColor> colorFromText(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255)
            return std::nullopt;
    }
    bool ok = false;
    const double alpha = parts[3].toDouble(&ok);
    // The negated range test also refuses NaN, since every comparison with NaN is false.
    if (!ok || !(alpha >= 0.0 && alpha <= 1.0))
        return std::nullopt;
    // Alpha is rounded to the nearest step: "10,20,30,0.5" gives lround(127.5) = 128.
    return QColor(rgb[0], rgb[1], rgb[2], int(std::lround(alpha * 255.0)));
}

bool isReservedKey(const QString& key)
{
    return key.startsWith(u'$');
}

std::optional<QVariant> toFile(const QVariant& value);

// Keys are checked at every nesting depth, so a "$" key inside any nested dictionary refuses the
// whole archive.
std::optional<QVariant> dictionaryToFile(const QVariantMap& map)
{
    QVariantMap out;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const auto item = toFile(it.value());
        if (isReservedKey(it.key()) || !item)
            return std::nullopt;
        out.insert(it.key(), *item);
    }
    return out;
}

std::optional<QVariant> listToFile(const QVariantList& list)
{
    QVariantList out;
    for (const QVariant& element : list) {
        const auto item = toFile(element);
        if (!item)
            return std::nullopt;
        out.append(*item);
    }
    return out;
}

std::optional<QVariant> toFile(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return dictionaryToFile(value.toMap());
    case QMetaType::QVariantList:
    // A string list goes out as a plain list and so reads back as a QVariantList of texts.
    case QMetaType::QStringList:
        return listToFile(value.toList());
    case QMetaType::QColor:
        // The colour becomes a one-entry dictionary that dictionaryFromFile() recognises by its
        // sole "$color" key.
        return QVariantMap{{ColorKey, colorText(value.value<QColor>())}};
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value;
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> fromFile(const QVariant& value);

std::optional<QVariant> dictionaryFromFile(const QVariantMap& map)
{
    // Only a dictionary whose one key is "$color" is a colour. Any other dictionary holding a "$"
    // key is refused by the loop below.
    if (map.size() == 1 && map.contains(ColorKey)) {
        const QVariant text = map.value(ColorKey);
        if (text.typeId() != QMetaType::QString)
            return std::nullopt;
        const auto color = colorFromText(text.toString());
        return color ? std::optional<QVariant>(*color) : std::nullopt;
    }
    QVariantMap out;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const auto item = fromFile(it.value());
        if (isReservedKey(it.key()) || !item)
            return std::nullopt;
        out.insert(it.key(), *item);
    }
    return out;
}

std::optional<QVariant> listFromFile(const QVariantList& list)
{
    QVariantList out;
    for (const QVariant& element : list) {
        const auto item = fromFile(element);
        if (!item)
            return std::nullopt;
        out.append(*item);
    }
    return out;
}

// Data elements are not archive values.
std::optional<QVariant> fromFile(const QVariant& value)
{
    // Only the types a parsed property list yields are accepted, so integers come back as qint64
    // or quint64 whatever type was encoded.
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return dictionaryFromFile(value.toMap());
    case QMetaType::QVariantList:
        return listFromFile(value.toList());
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value;
    default:
        return std::nullopt;
    }
}

std::optional<QVariantMap> fileRoot(const QVariantMap& values)
{
    const auto top = dictionaryToFile(values);
    if (!top)
        return std::nullopt;
    // FormatVersion is a qint64, matching the integer type a parsed file gives back, so the
    // equality test in archiveOfFileRoot() can match.
    return QVariantMap{{ArchiverKey, ArchiverName}, {VersionKey, FormatVersion}, {TopKey, *top}};
}

std::optional<KeyedArchive> archiveOfFileRoot(const QVariant& root)
{
    const QVariantMap map = root.toMap();
    // The archiver name and the version must match exactly, and the top must be a dictionary. Any
    // other property list counts as foreign.
    if (root.typeId() != QMetaType::QVariantMap || map.value(ArchiverKey) != QVariant(ArchiverName)
        || map.value(VersionKey) != QVariant(FormatVersion) || map.value(TopKey).typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const auto top = dictionaryFromFile(map.value(TopKey).toMap());
    // A top that is itself {"$color": ...} decodes to a colour rather than a dictionary, and is
    // refused here.
    if (!top || top->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return KeyedArchive(top->toMap());
}

} // namespace

KeyedArchive::KeyedArchive(QVariantMap values)
    : m_values(std::move(values))
{
}

void KeyedArchive::encode(const QString& key, const QVariant& value)
{
    m_values.insert(key, value);
}

QVariant KeyedArchive::decode(const QString& key) const
{
    return m_values.value(key);
}

bool KeyedArchive::contains(const QString& key) const
{
    return m_values.contains(key);
}

// Any refused value gives nothing, before any XML is produced.
std::optional<QByteArray> KeyedArchive::data() const
{
    const auto root = fileRoot(m_values);
    return root ? PropertyList::toXml(*root) : std::nullopt;
}

// Conversion fails before PropertyList::write() runs, so a refused value leaves any existing file
// untouched.
bool KeyedArchive::write(const QString& path, PropertyList::Access access) const
{
    const auto root = fileRoot(m_values);
    return root && PropertyList::write(*root, path, access);
}

std::optional<KeyedArchive> KeyedArchive::fromData(const QByteArray& data)
{
    return archiveOfFileRoot(PropertyList::fromXml(data));
}

std::optional<KeyedArchive> KeyedArchive::read(const QString& path)
{
    return archiveOfFileRoot(PropertyList::read(path));
}

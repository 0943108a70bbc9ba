/*
 * Parses arbitrary bytes as property-list XML and drops the result.
 */
#include "FuzzTarget.h"

#include "Platform/PropertyList.h"

#include <QByteArray>
#include <QVariant>

QOVAN_FUZZ_TARGET(property_list)
{
    PropertyList::fromXml(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

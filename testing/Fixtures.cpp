#include "Fixtures.h"

QString fixturePath(const QString& name)
{
    return QStringLiteral(QOVAN_FIXTURES_DIR "/") + name;
}

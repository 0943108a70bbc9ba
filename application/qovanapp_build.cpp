#include <QString>

// Build identity of the application core.
QString qovanappBuildId() { return QStringLiteral("qovanapp"); }

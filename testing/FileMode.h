#pragma once

#include <QString>

// The permission bits of a file as the system holds them (e.g. 0600), or -1 when it is missing.
int fileMode(const QString& path);

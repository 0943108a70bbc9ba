#pragma once

#include "Platform/Endpoints.h"

#include <QVariantMap>

// The bundled addresses with these replaced, as an override file naming them would give.
Endpoints endpointsWith(const QVariantMap& overrides);

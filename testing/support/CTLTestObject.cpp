/*
 * Counts live CTLTestObject instances in one process-wide atomic counter, and each object's
 * Serialize calls in its own field.
 */
#include "support/CTLTestObject.h"

#include <atomic>

namespace testsupport {
namespace {

std::atomic<int> g_live{0};

}  // namespace

TL_IMPLEMENT_SERIAL(CTLTestObject, pendrel::CTLObject)

CTLTestObject::CTLTestObject() { ++g_live; }

CTLTestObject::~CTLTestObject() { --g_live; }

void CTLTestObject::Serialize(pendrel::CTLArchive&) { ++serializeCount_; }

int CTLTestObject::LiveCount() { return g_live.load(); }

}  // namespace testsupport

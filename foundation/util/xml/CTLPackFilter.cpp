#include "util/xml/CTLPackFilter.h"

namespace pendrel {

int CTLPackFilter::OnHandshake(CTLSmartBuffer&) { return 0; }

void CTLPackFilter::ResetFilter() {}

void CTLPackFilter::Clone(CTLPackFilter*) {}

int CTLPackFilter::GetProperty(int) { return 0; }

}  // namespace pendrel

#include "FuzzTarget.h"

#include "util/CTLSmartBuffer.h"
#include "util/TLCodePage.h"
#include "util/xml/TLXmlDOMOutput.h"
#include "util/xml/tldomparser.h"
#include "util/xml/xmldom.h"

using namespace pendrel;

// XML text into the document model, and whatever was built written back out.
QOVAN_FUZZ_TARGET(xml_document)
{
    CTLDOMParser parser(CPS_UTF8);
    if (!parser.CreateMM()) return;
    parser.Parse(reinterpret_cast<const char*>(data), int(size), true);
    TLXmlDocument* document = parser.GetDocument();
    if (document == nullptr) return;
    CTLSmartBuffer buffer;
    TLXmlDOMOutput output(buffer, 0);
    document->transformNode(&output);
}

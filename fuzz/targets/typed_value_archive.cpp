#include "FuzzTarget.h"

#include "file/CTLArchive.h"
#include "file/CTLValue.h"
#include "util/CTLKey2Value.h"

#include <vector>

using namespace pendrel;

// A loaded archive: typed values one after another, then a key-value map object.
QOVAN_FUZZ_TARGET(typed_value_archive)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    CTLArchive archive(bytes.data(), int(bytes.size()), CTLArchive::load);
    for (int item = 0; item < 16; ++item) {
        CTLValue value;
        value.Serialize(archive);
    }
    CTLKey2Value* map = nullptr;
    archive >> map;
    delete map;
}

#include "FuzzTarget.h"

#include "file/CTLFileObj.h"
#include "file/CTLPackFileVisitor.h"
#include "file/CTLZipFile.h"
#include "file/TLPackFileStatus.h"

#include <string>
#include <vector>

using namespace pendrel;

namespace {

// The archive read from a memory image, as an open of a read-only file would.
class ZipImage : public CTLZipFile {
public:
    int Load(std::string& image)
    {
        if (OpenMemFile(image.data(), int(image.size()), 0) != 0) return -1;
        m_nOpenFlags |= TL_FILE_READONLY;
        return buildZipIndex();
    }
};

class NameCollector : public CTLPackFileVisitor {
public:
    std::vector<std::string> names;
    bool OnPackFile(TLPackFileStatus& status) override
    {
        names.emplace_back(status.m_strName);
        return names.size() < 64;
    }
};

}

// A zip archive: its entries listed, their status read and each one read out.
QOVAN_FUZZ_TARGET(zip_archive)
{
    std::string image(reinterpret_cast<const char*>(data), size);
    ZipImage zip;
    if (zip.Load(image) != 0) return;
    NameCollector collector;
    zip.VisitPackFile(&collector, "*", true);
    for (const std::string& name : collector.names) {
        TLPackFileStatus status;
        zip.GetPackFileStatus(name.c_str(), status);
        CTLZipFile::ReleasePackFile(zip.GetPackFile(name.c_str()));
    }
}

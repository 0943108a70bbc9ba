#include "FuzzTarget.h"

#include "file/CFatFile.h"
#include "util/CTLSmartBuffer.h"

#include <string>
#include <vector>

using namespace pendrel;

namespace {

struct NameCollector {
    std::vector<std::string> names;
    int Collect(const char* name, int)
    {
        names.emplace_back(name);
        return names.size() < 64 ? 0 : -1;
    }
    // A damaged sub-file is removed, so the check also writes.
    int Repair(const char*, int) { return 1; }
};

}

// A container image: every sub-file read, then the structure checked and repaired.
QOVAN_FUZZ_TARGET(fat_file)
{
    std::string image(reinterpret_cast<const char*>(data), size);
    CFatFile fat;
    if (fat.OpenMemFile(image.data(), int(image.size()), 0) != 0) return;
    NameCollector collector;
    fat.ForeachFile(TLFatVisitor(&collector, &NameCollector::Collect));
    for (const std::string& name : collector.names) {
        CTLSmartBuffer out;
        fat.GetFile(name.c_str(), out);
        CFatFile::ReleaseFile(fat.GetFile(name.c_str()));
        fat.GetFileModifyTime(name.c_str());
    }
    fat.GetNewSaveFileName("cfg");
    fat.CheckFile(TLFatVisitor(&collector, &NameCollector::Repair));
}

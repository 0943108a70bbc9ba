#include "FuzzTarget.h"

#include "config/lzp1/lzp1.h"
#include "config/lzp1/lzp1file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A folder of this process for the files the readers take and write.
const fs::path& WorkFolder()
{
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("qovan-fuzz-lzp1-" + std::to_string(getpid()));
        fs::create_directories(made);
        return made;
    }();
    return folder;
}

}

// LZP1 bytes: decoded as a stream by both decoders, read as a single-file container, and
// extracted as an archive into a scratch folder that is emptied after every input.
QOVAN_FUZZ_TARGET(lzp1_file)
{
    const auto length = static_cast<uint32_t>(size);
    unsigned char* out = nullptr;
    if (Unzip(data, length, &out) != 0) FreeMiddle(&out);
    if (Unzip2(data, length, &out) != 0) FreeMiddle(&out);

    const fs::path container = WorkFolder() / "container.lzp";
    std::ofstream(container, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    IsFileLzp1(container.c_str());
    if (UnzipFile(container.c_str(), &out) != 0) FreeMiddle(&out);

    const fs::path extracted = WorkFolder() / "extracted";
    fs::create_directories(extracted);
    UnzipToFiles(extracted.c_str(), data, length);
    std::error_code ignored;
    fs::remove_all(extracted, ignored);
}

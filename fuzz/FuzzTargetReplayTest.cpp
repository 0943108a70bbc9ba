/*
 * Replays every kept input under QOVAN_FUZZ_CORPUS_DIR/<target> through the registered target of
 * that name, so a corpus input that breaks a parser fails an ordinary test run. A second test
 * requires each corpus folder to match a linked target.
 */
#include "FuzzTargetRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::vector<std::uint8_t> fuzzInputBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // Binary mode keeps every byte as stored, so the replay sees exactly what the fuzzer saved.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

fs::path fuzzCorpusOf(const std::string& target) { return fs::path(QOVAN_FUZZ_CORPUS_DIR) / target; }
}

// A kept input that makes its parser crash, leak or misbehave fails here, in every build.
TEST(FuzzTarget, EveryKeptInputRunsThroughItsParser)
{
    // With nothing registered, the loop below would pass without checking anything.
    ASSERT_FALSE(fuzzTargets().empty());
    for (const auto& [name, run] : fuzzTargets()) {
        SCOPED_TRACE(name);
        int inputs = 0;
        // A missing folder ends the test here instead of throwing from the directory iterator.
        ASSERT_TRUE(fs::is_directory(fuzzCorpusOf(name)));
        for (const fs::directory_entry& entry : fs::directory_iterator(fuzzCorpusOf(name))) {
            SCOPED_TRACE(entry.path().filename().string());
            const std::vector<std::uint8_t> bytes = fuzzInputBytes(entry.path());
            run(bytes.data(), bytes.size());
            ++inputs;
        }
        // An empty folder fails, since it would test nothing.
        EXPECT_GT(inputs, 0);
    }
}

TEST(FuzzTarget, EveryCorpusFolderHasItsTarget)
{
    // A folder left behind by a renamed or removed target fails here.
    for (const fs::directory_entry& entry : fs::directory_iterator(QOVAN_FUZZ_CORPUS_DIR))
        EXPECT_TRUE(fuzzTargets().contains(entry.path().filename().string())) << entry.path();
}

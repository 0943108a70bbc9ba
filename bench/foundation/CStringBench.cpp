// CString copy, copy then write, Format, Find and Replace on short, 1 and 4 KiB texts against
// std::string and snprintf.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "util/mfcport/CString.h"

namespace {

// Words separated by ';', with the searched word "needle" only at the end (short texts: one
// letter repeated).
std::string MakeText(std::size_t bytes) {
  // A request shorter than one "field=value;" word gets only repeated 'S', so 8 gives "SSSSSSSS"
  // and holds no "needle".
  if (bytes < 12) return std::string(bytes, 'S');
  std::string text;
  while (text.size() + 12 < bytes) text += "field=value;";
  // The loop stops once another 12-byte word would reach the requested size, so the text can run
  // up to 6 bytes over it. For 1024 it holds 85 words (1020 bytes), and "needle" makes 1026; for
  // 64 it holds 5 words (60), giving 66.
  text += "needle";
  return text;
}

void CStringCopy(benchmark::State& state) {
  const pendrel::CString text(MakeText(static_cast<std::size_t>(state.range(0))).c_str());
  for (auto _ : state) {
    // The copy is built and destroyed inside the loop, so both costs are timed.
    pendrel::CString copy(text);
    benchmark::DoNotOptimize(copy.c_str());
  }
}

void StdStringCopy(benchmark::State& state) {
  const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string copy(text);
    benchmark::DoNotOptimize(copy.data());
  }
}

// A copy followed by one write: the shared text becomes the copy's own.
void CStringCopyThenWrite(benchmark::State& state) {
  const pendrel::CString text(MakeText(static_cast<std::size_t>(state.range(0))).c_str());
  for (auto _ : state) {
    pendrel::CString copy(text);
    copy.SetAt(0, 'X');
    benchmark::DoNotOptimize(copy.c_str());
  }
}

void StdStringCopyThenWrite(benchmark::State& state) {
  const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string copy(text);
    copy[0] = 'X';
    benchmark::DoNotOptimize(copy.data());
  }
}

void CStringFormat(benchmark::State& state) {
  const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
  // Declared outside the loop so that every Format call writes into the same object.
  pendrel::CString result;
  for (auto _ : state) {
    result.Format("%s|%d|%.3f", text.c_str(), 12345, 3.14159);
    benchmark::DoNotOptimize(result.c_str());
  }
}

void Snprintf(benchmark::State& state) {
  const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
  std::string result;
  for (auto _ : state) {
    // With a null buffer, snprintf writes nothing and returns the length the output needs.
    const int n = std::snprintf(nullptr, 0, "%s|%d|%.3f", text.c_str(), 12345, 3.14159);
    result.resize(static_cast<std::size_t>(n));
    // Passing size()+1 lets snprintf's closing null land on the string's own terminator.
    std::snprintf(result.data(), result.size() + 1, "%s|%d|%.3f", text.c_str(), 12345, 3.14159);
    benchmark::DoNotOptimize(result.data());
  }
}

void CStringFind(benchmark::State& state) {
  const pendrel::CString text(MakeText(static_cast<std::size_t>(state.range(0))).c_str());
  // "needle" sits only at the end of the text, so each search scans all of it.
  for (auto _ : state) benchmark::DoNotOptimize(text.Find("needle"));
}

void StdStringFind(benchmark::State& state) {
  const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(text.find("needle"));
}

void CStringReplace(benchmark::State& state) {
  const pendrel::CString text(MakeText(static_cast<std::size_t>(state.range(0))).c_str());
  for (auto _ : state) {
    // Each Replace works on a fresh copy of the unchanged text.
    pendrel::CString edited(text);
    benchmark::DoNotOptimize(edited.Replace("value", "v"));
  }
}

void StdStringReplace(benchmark::State& state) {
  const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string edited;
    std::size_t from = 0;
    // Copies the span before each "value", writes "v" in its place and resumes 5 bytes later. Each
    // "field=value;" becomes "field=v;", so the 1026-byte text shrinks by 85 × 4 to 686 bytes.
    for (std::size_t at = text.find("value"); at != std::string::npos;
         at = text.find("value", from)) {
      edited.append(text, from, at - from).append("v");
      from = at + 5;
    }
    edited.append(text, from);
    benchmark::DoNotOptimize(edited.data());
  }
}

}  // namespace

// Copy, Find and Replace are run only at 1024 and 4096; the short case is measured only with a
// write after the copy.
BENCHMARK(CStringCopy)->Arg(1024)->Arg(4096);
BENCHMARK(StdStringCopy)->Arg(1024)->Arg(4096);
// 8 bytes: a stock code.
BENCHMARK(CStringCopyThenWrite)->Arg(8)->Arg(1024)->Arg(4096);
BENCHMARK(StdStringCopyThenWrite)->Arg(8)->Arg(1024)->Arg(4096);
BENCHMARK(CStringFormat)->Arg(64)->Arg(1024)->Arg(4096);
BENCHMARK(Snprintf)->Arg(64)->Arg(1024)->Arg(4096);
BENCHMARK(CStringFind)->Arg(1024)->Arg(4096);
BENCHMARK(StdStringFind)->Arg(1024)->Arg(4096);
BENCHMARK(CStringReplace)->Arg(1024)->Arg(4096);
BENCHMARK(StdStringReplace)->Arg(1024)->Arg(4096);

/*
 * Swaps the library's retry sleep for RecordSleep, which appends each request to file-level
 * storage and yields instead of sleeping; Elapsed turns the requests into running totals.
 */
#include "support/RetrySleepRecorder.h"

#include <mutex>
#include <thread>

namespace testsupport {
namespace {

std::mutex g_mutex;
std::vector<unsigned int> g_sleeps;

void RecordSleep(unsigned int ms) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sleeps.push_back(ms);
  }
  std::this_thread::yield();
}

}  // namespace

RetrySleepRecorder::RetrySleepRecorder() : previous_(pendrel::TL_SetRetrySleep(&RecordSleep)) {
  // Drops any sleeps an earlier recorder left in the shared list.
  Clear();
}

RetrySleepRecorder::~RetrySleepRecorder() { pendrel::TL_SetRetrySleep(previous_); }

std::vector<unsigned int> RetrySleepRecorder::Sleeps() const {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_sleeps;
}

std::vector<unsigned int> RetrySleepRecorder::Elapsed() const {
  std::vector<unsigned int> elapsed;
  unsigned int sum = 0;
  // Sleeps of 1, 2 and 4 ms give 1, 3 and 7.
  for (unsigned int ms : Sleeps()) elapsed.push_back(sum += ms);
  return elapsed;
}

void RetrySleepRecorder::Clear() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sleeps.clear();
}

}  // namespace testsupport

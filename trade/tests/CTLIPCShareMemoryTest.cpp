#include <gtest/gtest.h>

#include <string>

#include "IPCTestEnvironment.h"
#include "clientinterface/CTLIPCShareMemory.h"
#include "support/ForkRunner.h"
#include "support/ResultPipe.h"

namespace {

constexpr unsigned int kNumber = 300;

std::string Pattern(std::size_t n) {
  std::string text(n, '\0');
  for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + i % 23);
  return text;
}

class CTLIPCShareMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!env_.Unavailable().empty()) GTEST_SKIP() << env_.Unavailable();
    ASSERT_EQ(receiver_.Create(kNumber, 8192), 0);
    ASSERT_EQ(sender_.Create(kNumber, 0), 0);
  }

  std::string ReadAtMost(int size, unsigned int wait = 0) {
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const int read = receiver_.Read(buffer.data(), size, wait);
    return read >= 0 ? buffer.substr(0, static_cast<std::size_t>(read)) : "error " + std::to_string(read);
  }

  IPCTestEnvironment env_;
  ::CTLIPCShareMemory receiver_;
  ::CTLIPCShareMemory sender_;
};

TEST_F(CTLIPCShareMemory, BothSidesSeeTheCapacityOfTheCreatingSide) {
  EXPECT_EQ(receiver_.GetMaxDataSize(), 8182);
  EXPECT_EQ(sender_.GetMaxDataSize(), 8182);
  EXPECT_EQ(receiver_.Create(kNumber, 8192), -1);
  ::CTLIPCShareMemory missing;
  EXPECT_EQ(missing.Create(kNumber + 1, 0), -2);
  EXPECT_EQ(missing.GetMaxDataSize(), 0);
  char byte = 0;
  EXPECT_EQ(missing.Write("x", 1, 0), -3);
  EXPECT_EQ(missing.Read(&byte, 1, 0), -3);
}

TEST_F(CTLIPCShareMemory, AReadWithNothingWrittenTimesOut) {
  char buffer[16];
  EXPECT_EQ(receiver_.Read(buffer, sizeof(buffer), 0), -8);
  EXPECT_EQ(receiver_.Read(buffer, sizeof(buffer), 2), -8);
}

TEST_F(CTLIPCShareMemory, AWriteOverTheCapacityStoresTheCapacity) {
  const std::string data = Pattern(9000);
  EXPECT_EQ(sender_.Write(data.data(), 9000, 0), 8182);
  EXPECT_EQ(ReadAtMost(9000), data.substr(0, 8182));
}

TEST_F(CTLIPCShareMemory, APartialReadKeepsTheRestAndDoesNotReleaseTheWriter) {
  const std::string data = Pattern(100);
  ASSERT_EQ(sender_.Write(data.data(), 100, 0), 100);
  EXPECT_EQ(ReadAtMost(40), data.substr(0, 40));
  EXPECT_EQ(sender_.Write("next", 4, 0), -4);
  EXPECT_EQ(ReadAtMost(100), data.substr(40));
  EXPECT_EQ(sender_.Write("next", 4, 0), 4);
  EXPECT_EQ(ReadAtMost(100), "next");
}

TEST_F(CTLIPCShareMemory, CloseReleasesAWaitingReaderWithNothing) {
  receiver_.Close();
  EXPECT_EQ(ReadAtMost(10), "");
}

TEST_F(CTLIPCShareMemory, AWriterInOneProcessIsReleasedByAReaderInAnother) {
  testsupport::ResultPipe firstWritten;
  const int child = testsupport::StartInChild([&firstWritten] {
    ::CTLIPCShareMemory writer;
    if (writer.Create(kNumber, 0) != 0 || writer.Write("one", 3, 0) != 3) return 1;
    if (!firstWritten.SendValue('1')) return 2;
    return writer.Write("two", 3, 10000) == 3 ? 0 : 3;
  });
  char signal = 0;
  ASSERT_TRUE(firstWritten.ReceiveValue(signal));
  EXPECT_EQ(ReadAtMost(16, 10000), "one");
  EXPECT_EQ(ReadAtMost(16, 10000), "two");
  EXPECT_EQ(testsupport::WaitForChild(child).ExitCode(), 0);
}

TEST_F(CTLIPCShareMemory, ASecondCreatorIsRefusedWhileTheOwnerLives) {
  ::CTLIPCShareMemory rival;
  EXPECT_EQ(rival.Create(kNumber, 8192), -2);
  const testsupport::ChildResult child = testsupport::RunInChild([] {
    ::CTLIPCShareMemory other;
    return other.Create(kNumber, 8192) == -2 ? 0 : 1;
  });
  EXPECT_EQ(child.ExitCode(), 0);
  receiver_.ClearAll();
  EXPECT_EQ(rival.Create(kNumber, 8192), 0);
}

}  // namespace

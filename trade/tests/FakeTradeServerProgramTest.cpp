#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>

extern char** environ;

namespace {

// The program's standard error up to its first line feed, read within the limit.
std::string FirstLine(int fd, std::chrono::milliseconds limit) {
  std::string text;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd readable{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

TEST(fake_trade_server, PortZeroListensOnAFreePortAndSaysWhich) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  char program[] = FAKE_TRADE_SERVER_PROGRAM;
  char portOption[] = "--port";
  char port[] = "0";
  char* arguments[] = {program, portOption, port, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  ASSERT_EQ(spawned, 0) << program;

  const std::string line = FirstLine(pipeEnds[0], std::chrono::seconds(10));
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeEnds[0]);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(line, match, std::regex("fake trade server: listening on 127\\.0\\.0\\.1:([0-9]+)")))
      << line;
  EXPECT_GT(std::stoi(match[1]), 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "it runs until killed";
}

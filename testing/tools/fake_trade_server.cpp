// The fake trade server for the run command: the demo book's broker on 127.0.0.1, logging its
// accounts in and answering every trade request from the book until it is killed. Any other
// account logs in to the simulated broker, as the simulated tab's login with the quote account
// does. Its listed stocks trade at the prices of the simulated market the fake quote server runs
// (--seed, the same default), on the machine's clock.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "support/FakeBrokerServer.h"

namespace {

struct Options {
  long port = testsupport::FakeBrokerServer::kDefaultPort;
  unsigned long long seed = 1;
};

// "--name N" or "--name=N" at argv[i] (moving i past the value); nullopt for another option.
std::optional<std::string> ValueOf(const char* name, int argc, char* argv[], int& i) {
  const std::size_t length = std::strlen(name);
  if (std::strcmp(argv[i], name) == 0 && i + 1 < argc) return std::string(argv[++i]);
  if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=') return std::string(argv[i] + length + 1);
  return std::nullopt;
}

// A whole decimal number up to the limit; nullopt for anything else.
std::optional<unsigned long long> NumberOf(const std::string& text, unsigned long long limit) {
  if (text.empty() || text[0] == '-') return std::nullopt;
  char* end = nullptr;
  const unsigned long long number = std::strtoull(text.c_str(), &end, 10);
  if (*end != '\0' || number > limit) return std::nullopt;
  return number;
}

// The options of the command line; nullopt for anything it does not take.
std::optional<Options> OptionsOf(int argc, char* argv[]) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (const auto port = ValueOf("--port", argc, argv, i)) {
      const auto number = NumberOf(*port, 65535);
      if (!number) return std::nullopt;
      options.port = static_cast<long>(*number);
    } else if (const auto seed = ValueOf("--seed", argc, argv, i)) {
      const auto number = NumberOf(*seed, ~0ULL);
      if (!number) return std::nullopt;
      options.seed = *number;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::optional<Options> options = OptionsOf(argc, argv);
  if (!options) {
    std::cerr << "usage: fake_trade_server [--port N] [--seed N]   (port default "
              << testsupport::FakeBrokerServer::kDefaultPort << ", 0: any free port; seed of the simulated market, "
              << "default 1)" << std::endl;
    return 2;
  }
  testsupport::FakeBrokerBook book = testsupport::FakeBrokerBook::DemoBook();
  book.Prices().FollowMarket(options->seed);
  testsupport::FakeBrokerServer server(std::move(book));
  server.SetPort(static_cast<unsigned short>(options->port));
  server.SetAnySimulatedAccount(true);
  if (!server.Start()) {
    std::cerr << "fake trade server: cannot listen on 127.0.0.1:" << options->port << std::endl;
    return 1;
  }
  std::cerr << "fake trade server: listening on 127.0.0.1:" << server.port() << std::endl;
  for (;;) pause();  // the server's thread does the work until a signal ends the process
}

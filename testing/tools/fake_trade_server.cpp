// The fake trade server for the run command: the demo book's broker on 127.0.0.1, logging its
// accounts in and answering every trade request from the book until it is killed. Any other
// account logs in to the simulated broker, as the simulated tab's login with the quote account
// does.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "support/FakeBrokerServer.h"

namespace {

// "--port N" (or "--port=N"); the default port when absent, -1 for anything else.
long PortOf(int argc, char* argv[]) {
  long port = testsupport::FakeBrokerServer::kDefaultPort;
  for (int i = 1; i < argc; ++i) {
    std::string text;
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc)
      text = argv[++i];
    else if (std::strncmp(argv[i], "--port=", 7) == 0)
      text = argv[i] + 7;
    else
      return -1;
    char* end = nullptr;
    port = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || port < 0 || port > 65535) return -1;
  }
  return port;
}

}  // namespace

int main(int argc, char* argv[]) {
  const long port = PortOf(argc, argv);
  if (port < 0) {
    std::cerr << "usage: fake_trade_server [--port N]   (default " << testsupport::FakeBrokerServer::kDefaultPort
              << ", 0: any free port)" << std::endl;
    return 2;
  }
  testsupport::FakeBrokerServer server;
  server.SetPort(static_cast<unsigned short>(port));
  server.SetAnySimulatedAccount(true);
  if (!server.Start()) {
    std::cerr << "fake trade server: cannot listen on 127.0.0.1:" << port << std::endl;
    return 1;
  }
  std::cerr << "fake trade server: listening on 127.0.0.1:" << server.port() << std::endl;
  for (;;) pause();  // the server's thread does the work until a signal ends the process
}

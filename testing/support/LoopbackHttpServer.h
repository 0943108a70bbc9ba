#pragma once
// A fake HTTP/1.1 server on 127.0.0.1 for library tests: plain POSIX sockets, Qt-free. Each path
// answers as its route says (other paths 404): a status with headers and a body (Content-Length
// or chunked, or a declared length longer than what is sent), a redirect, raw bytes, or
// silence. An answer can be held before its headers or before its body until the test releases
// it. Every request is recorded (method, path, headers, body sent with a length or in chunks;
// "Expect: 100-continue" is answered) before it is answered; every answer closes its connection.
// One thread accepts, one serves each connection; every wait is bounded and everything stops
// with the server.
// Thread safety: routes are set before the requests they answer; the rest from any thread.

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/SanitizerBuild.h"

namespace testsupport {

class LoopbackHttpServer {
 public:
  struct Route {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool chunked = false;            // the body in two chunks instead of a Content-Length
    std::size_t declaredLength = 0;  // above the body's size: a Content-Length the body falls short of
    std::string raw;                 // sent as it stands instead of a response
    bool silent = false;             // reads the request and never answers
    bool holdBeforeHeaders = false;  // waits for Release(path) before answering
    bool holdBeforeBody = false;     // sends the headers, then waits for ReleaseBody(path)
  };
  struct Request {
    std::string method;
    std::string path;
    std::string head;  // request line and header lines as received
    std::string body;
  };

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  bool Start();
  unsigned short port() const;
  // "http://127.0.0.1:port" followed by path.
  std::string Url(const std::string& path) const;

  void SetRoute(const std::string& path, const Route& route);
  // A 302 to location.
  void SetRedirect(const std::string& path, const std::string& location,
                   const std::vector<std::pair<std::string, std::string>>& headers = {});
  // Lets the answers of the path held before their headers / before their body go on (also
  // those that arrive later).
  void Release(const std::string& path);
  void ReleaseBody(const std::string& path);

  std::vector<Request> Requests() const;
  int RequestCount() const;
  // Requests received for one path.
  int RequestCount(const std::string& path) const;
  bool WaitForRequests(int count, std::chrono::milliseconds limit = kReplyLimit) const;
  // True once the client closed a connection of that path while it was held or silent.
  bool WaitForClientClose(const std::string& path, std::chrono::milliseconds limit = kReplyLimit) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace testsupport

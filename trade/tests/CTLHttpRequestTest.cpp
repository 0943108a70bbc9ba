#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "clientinterface/CLHttpRequest.h"
#include "clientinterface/CTLHttpRequest.h"
#include "support/FakeProxy.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingHttpEvents.h"
#include "support/ThreadStartBarrier.h"
#include "util/CTime.h"

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::WaitUntil;

constexpr unsigned int kFast = ::CTLHttpRequest::MODE_FAST_URL;
constexpr unsigned int kRandom = ::CTLHttpRequest::MODE_RANDOM;
constexpr unsigned int kAsync = ::CTLHttpRequest::FLAG_ASYNC;
constexpr unsigned int kReuse = ::CTLHttpRequest::FLAG_REUSE;

LoopbackHttpServer::Route Answer(int status, const std::string& body) {
  LoopbackHttpServer::Route route;
  route.status = status;
  route.body = body;
  return route;
}

std::string Buffer(::CTLHttpRequest& request) {
  unsigned long length = 0;
  const char* data = request.GetDataBufferEvil(length);
  return length > 0 ? std::string(data, length) : std::string();
}

class CTLHttpRequest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Start()); }

  std::string Urls(std::initializer_list<const char*> paths) const {
    std::string text;
    for (const char* path : paths) text += "  " + server_.Url(path);
    return text;
  }

  LoopbackHttpServer server_;
  ::CTLHttpRequest request_;
};

TEST_F(CTLHttpRequest, NormalModeGoesOnUntilASuccess) {
  server_.SetRoute("/ok", Answer(200, "body"));
  EXPECT_EQ(request_.Request(Urls({"/missing", "/ok", "/third"}).c_str(), nullptr, 0, 0, 7), 200);
  EXPECT_EQ(server_.RequestCount(), 2);
  EXPECT_STREQ(request_.GetCurrentUrl().c_str(), server_.Url("/ok").c_str());
  EXPECT_EQ(Buffer(request_), "body");
  EXPECT_EQ(request_.GetReturnValue(), 200);
  EXPECT_EQ(request_.GetUserValue(), 7u);
  EXPECT_TRUE(request_.IsHost(("http://elsewhere/ " + server_.Url("/any")).c_str()));
  EXPECT_FALSE(request_.IsHost("http://elsewhere/"));

  EXPECT_EQ(request_.Request(Urls({"/missing", "/gone"}).c_str(), nullptr, 0, 0, 0), 404);
  EXPECT_STREQ(request_.GetCurrentUrl().c_str(), server_.Url("/gone").c_str());
}

TEST_F(CTLHttpRequest, RandomOrderTriesEveryUrl) {
  EXPECT_EQ(request_.Request(Urls({"/a", "/b", "/c", "/d"}).c_str(), nullptr, 0, kRandom, 0), 404);
  EXPECT_EQ(server_.RequestCount(), 4);
  for (const char* path : {"/a", "/b", "/c", "/d"}) EXPECT_EQ(server_.RequestCount(path), 1) << path;
  EXPECT_EQ(std::set<std::string>(request_.GetUrls().begin(), request_.GetUrls().end()).size(), 4u);
}

TEST_F(CTLHttpRequest, RefusedRequests) {
  EXPECT_EQ(request_.Request("   ", nullptr, 0, 0, 0), -9);
  EXPECT_EQ(request_.Request(nullptr, nullptr, 0, 0, 0), -9);
  EXPECT_EQ(request_.Request(Urls({"/a"}).c_str(), nullptr, 0, kFast | 0x2, 0), -11);
  EXPECT_EQ(server_.RequestCount(), 0);
}

// The winner's body is held after its headers while the loser answers; the caller must still
// wait for the winner's body.
TEST_F(CTLHttpRequest, FastUrlGivesTheWinnersBodyOnceItsTransferEnded) {
  LoopbackHttpServer::Route winner = Answer(200, "winner body");
  winner.holdBeforeBody = true;
  LoopbackHttpServer::Route loser = Answer(200, "loser body");
  loser.holdBeforeHeaders = true;
  loser.holdBeforeBody = true;
  server_.SetRoute("/win", winner);
  server_.SetRoute("/lose", loser);

  std::atomic<bool> returned{false};
  int result = 0;
  std::thread caller([&] {
    result = request_.Request(Urls({"/win", "/lose"}).c_str(), nullptr, 0, kFast, 0);
    returned = true;
  });
  ASSERT_TRUE(server_.WaitForRequests(2));
  ASSERT_TRUE(WaitUntil([&] { return !request_.GetCurrentUrl().IsEmpty(); })) << "the winner is chosen at its headers";
  server_.Release("/lose");
  EXPECT_TRUE(server_.WaitForClientClose("/lose")) << "the loser is stopped at its headers";
  EXPECT_FALSE(returned.load()) << "released before the winner's body came";
  server_.ReleaseBody("/win");
  caller.join();

  EXPECT_EQ(result, 200);
  EXPECT_STREQ(request_.GetCurrentUrl().c_str(), server_.Url("/win").c_str());
  EXPECT_EQ(Buffer(request_), "winner body");
  EXPECT_FALSE(request_.IsCanDelete()) << "not marked for deletion";
}

TEST_F(CTLHttpRequest, FastUrlWithoutASuccessGivesTheLastFinisher) {
  server_.SetRoute("/only", Answer(200, "only"));
  EXPECT_EQ(request_.Request(Urls({"/x", "/y", "/z"}).c_str(), nullptr, 0, kFast, 0), 404);
  EXPECT_EQ(Buffer(request_), "");
  // A shorter list after a longer one: the shared rotation stays inside the list.
  EXPECT_EQ(request_.Request(Urls({"/only"}).c_str(), nullptr, 0, kFast, 0), 200);
  EXPECT_EQ(Buffer(request_), "only");
}

TEST_F(CTLHttpRequest, AsynchronousFastUrlWithoutAWinnerStillReportsItsEnd) {
  testsupport::RecordingHttpEvents events;
  request_.SetEventHandler(&events);
  EXPECT_EQ(request_.Request(Urls({"/x", "/y"}).c_str(), nullptr, 0, kFast | kAsync, 0), 0);
  ASSERT_TRUE(WaitUntil([&] { return !events.Events().empty(); }));
  EXPECT_EQ(events.Events(), std::vector<unsigned int>{100});
  EXPECT_EQ(request_.GetReturnValue(), 404);
}

TEST_F(CTLHttpRequest, AsynchronousRequestReportsThroughTheHandler) {
  testsupport::RecordingHttpEvents events;
  request_.SetEventHandler(&events);
  server_.SetRoute("/ok", Answer(200, "async body"));
  EXPECT_EQ(request_.Request(Urls({"/ok"}).c_str(), nullptr, 0, kAsync, 0), 0);
  ASSERT_TRUE(WaitUntil([&] { return !events.Events().empty(); }));
  EXPECT_EQ(events.Events(), std::vector<unsigned int>{100});
  EXPECT_EQ(events.Body(), "async body");
  EXPECT_EQ(events.Ends(), 1);
  ASSERT_TRUE(WaitUntil([&] { return request_.GetReturnValue() == 200; }));
}

TEST_F(CTLHttpRequest, ReuseKeepsToTheLastSuccessfulHost) {
  LoopbackHttpServer other;
  ASSERT_TRUE(other.Start());
  server_.SetRoute("/ok", Answer(200, "first host"));
  other.SetRoute("/ok", Answer(200, "second host"));

  EXPECT_EQ(request_.Request(server_.Url("/ok").c_str(), nullptr, 0, kReuse, 0), 200);
  EXPECT_TRUE(request_.IsReuse());
  EXPECT_EQ(request_.Request((other.Url("/ok") + " " + server_.Url("/ok")).c_str(), nullptr, 0, kReuse, 0), 200);
  EXPECT_EQ(Buffer(request_), "first host");
  EXPECT_EQ(other.RequestCount(), 0);
  EXPECT_EQ(request_.Request(other.Url("/ok").c_str(), nullptr, 0, kReuse, 0), -9);
}

TEST_F(CTLHttpRequest, ANewRequestWhileAnAsynchronousOneRuns) {
  testsupport::RecordingHttpEvents events;
  request_.SetEventHandler(&events);
  LoopbackHttpServer::Route held = Answer(200, "late");
  held.holdBeforeHeaders = true;
  server_.SetRoute("/held", held);
  server_.SetRoute("/ok", Answer(200, "now"));

  EXPECT_EQ(request_.Request(Urls({"/held"}).c_str(), nullptr, 0, kAsync, 0), 0);
  ASSERT_TRUE(server_.WaitForRequests(1));
  EXPECT_EQ(request_.Request(Urls({"/ok"}).c_str(), nullptr, 0, kReuse, 0), -3);
  EXPECT_FALSE(request_.IsCanDelete());
  // Without reuse the running request is ended first.
  EXPECT_EQ(request_.Request(Urls({"/ok"}).c_str(), nullptr, 0, 0, 0), 200);
  EXPECT_TRUE(server_.WaitForClientClose("/held"));
  EXPECT_EQ(Buffer(request_), "now");
  EXPECT_EQ(server_.RequestCount("/ok"), 1);
}

TEST_F(CTLHttpRequest, BodyHeadersAndOptionsServeOneRequest) {
  server_.SetRoute("/echo", Answer(200, "ok"));
  request_.SetRequestHeader("X-Plain", "value");
  request_.SetRequestHeader("X-Empty", "");
  request_.SetRequestHeader("If-Modified-Since", 784111777L);
  ASSERT_EQ(request_.SetOption(10018u, "agent"), 1);
  EXPECT_EQ(request_.Request(Urls({"/echo"}).c_str(), "payload", 7, 0, 0), 200);
  EXPECT_EQ(request_.Request(Urls({"/echo"}).c_str(), nullptr, 0, 0, 0), 200);

  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "payload");
  EXPECT_NE(requests[0].head.find("X-Plain: value\r\n"), std::string::npos);
  EXPECT_EQ(requests[0].head.find("X-Empty"), std::string::npos);
  EXPECT_NE(requests[0].head.find("If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"), std::string::npos);
  EXPECT_NE(requests[0].head.find("User-Agent: agent\r\n"), std::string::npos);
  EXPECT_EQ(requests[1].method, "GET") << "length 0 sends no body";
  EXPECT_EQ(requests[1].head.find("X-Plain"), std::string::npos);
  EXPECT_EQ(requests[1].head.find("User-Agent: agent"), std::string::npos);
  EXPECT_TRUE(request_.GetOptions().empty());
}

TEST_F(CTLHttpRequest, ResponseHeadersAsTextAndTime) {
  LoopbackHttpServer::Route dated = Answer(200, "ok");
  dated.headers = {{"Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT"}};
  server_.SetRoute("/dated", dated);
  ASSERT_EQ(request_.Request(Urls({"/dated"}).c_str(), nullptr, 0, 0, 0), 200);

  pendrel::CTime time;
  EXPECT_TRUE(request_.GetResponseHeader("last-modified", time));
  EXPECT_EQ(time.GetTime(), 784111777);
  std::string text;
  EXPECT_FALSE(request_.GetResponseHeader("X-Absent", text));
  EXPECT_FALSE(request_.GetResponseHeader("X-Absent", time));
  EXPECT_TRUE(request_.GetResponseHeader("Content-Length", text));
  EXPECT_EQ(text, " 2\r\n");
  EXPECT_STREQ(request_.GetResponseHeader(nullptr).c_str(), "");
  EXPECT_EQ(request_.GetStatus(), 200);
}

struct Entry {
  int option;
  int value;
  std::string text;
};

std::vector<Entry> Entries(const ::CTLHttpRequest& request) {
  std::vector<Entry> entries;
  for (const auto& option : request.GetOptions())
    entries.push_back({option.m_nOption, option.m_nValue, option.m_strText.c_str()});
  return entries;
}

bool operator==(const Entry& a, const Entry& b) { return a.option == b.option && a.value == b.value && a.text == b.text; }

TEST_F(CTLHttpRequest, CompositeProxySettingRecordsItsParts) {
  struct Case {
    const char* text;
    std::vector<Entry> entries;
  } cases[] = {
      {"127.0.0.1:8080", {{198, -1, "127.0.0.1:8080"}}},
      {"127.0.0.1:8080:HTTP:trader:pw",
       {{10006, -1, "trader:pw"}, {101, 0, ""}, {10004, -1, "HTTP=127.0.0.1:8080"},
        {198, -1, "127.0.0.1:8080:HTTP:trader:pw"}}},
      {"127.0.0.1:1080:socks4", {{101, 4, ""}, {10004, -1, "socks4=127.0.0.1:1080"}, {198, -1, "127.0.0.1:1080:socks4"}}},
      {"127.0.0.1:1080:socks5", {{101, 5, ""}, {10004, -1, "socks5=127.0.0.1:1080"}, {198, -1, "127.0.0.1:1080:socks5"}}},
      {"proxy.example:80:http", {{198, -1, "proxy.example:80:http"}}},
      {"127.0.0.1:80:gopher::", {{10006, -1, ":"}, {198, -1, "127.0.0.1:80:gopher::"}}},
  };
  for (const Case& c : cases) {
    ::CTLHttpRequest request;
    EXPECT_EQ(request.SetOption(198u, c.text), 1) << c.text;
    EXPECT_TRUE(Entries(request) == c.entries) << c.text;
  }
}

TEST_F(CTLHttpRequest, DirectProxyAndRangeChecks) {
  ::CTLHttpRequest request;
  EXPECT_EQ(request.SetOption(10004u, "socks5=1.2.3.4:1080"), 0);
  EXPECT_EQ(request.SetOption(10004u, "http=proxy.example:8080"), 0);
  EXPECT_EQ(request.SetOption(0u, "x"), 0);
  EXPECT_EQ(request.SetOption(30031u, 1u), 0);
  EXPECT_EQ(request.SetOption(10018u, static_cast<const char*>(nullptr)), 0);
  EXPECT_TRUE(request.GetOptions().empty());
  EXPECT_EQ(request.SetOption(10004u, "socks=1.2.3.4:1080"), 1);
  EXPECT_EQ(request.SetOption(78u, 1500u), 1);
  const std::vector<Entry> expected{{101, 5, ""}, {10004, -1, "socks=1.2.3.4:1080"}, {78, 1500, ""}};
  EXPECT_TRUE(Entries(request) == expected);
}

TEST_F(CTLHttpRequest, CompositeHttpProxyCarriesTheRequestThroughConnect) {
  testsupport::FakeProxy::Script script;
  script.kind = testsupport::FakeProxy::Kind::Http;
  testsupport::FakeProxy proxy(script);
  ASSERT_TRUE(proxy.Start());
  server_.SetRoute("/via", Answer(200, "through the proxy"));
  const std::string setting = "127.0.0.1:" + std::to_string(proxy.port()) + ":http:trader:S3cretPw";
  ASSERT_EQ(request_.SetOption(198u, setting.c_str()), 1);
  ASSERT_EQ(request_.SetOption(61u, 1u), 1);  // tunnel plain http through CONNECT too

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(request_.Request(server_.Url("/via").c_str(), nullptr, 0, 0, 0), 200);
  const std::string output = ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(Buffer(request_), "through the proxy");
  EXPECT_EQ(proxy.TargetPort(), server_.port());
  const std::string sent = proxy.Received();
  EXPECT_EQ(sent.rfind("CONNECT 127.0.0.1:" + std::to_string(server_.port()), 0), 0u);
  EXPECT_NE(sent.find("Proxy-Authorization: Basic dHJhZGVyOlMzY3JldFB3\r\n"), std::string::npos);
  EXPECT_EQ(output.find("S3cretPw"), std::string::npos);
  EXPECT_EQ(server_.RequestCount("/via"), 1);
}

}  // namespace

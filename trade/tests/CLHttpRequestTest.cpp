/*
 * Tests CLHttpRequest, an HTTP client over libcurl, against a LoopbackHttpServer whose routes each
 * test scripts. SetData points the request at a body buffer, a text of request headers and a list
 * of typed options, all owned by the fixture and reused across calls. SetEventHandler attaches
 * RecordingHttpEvents, which records the streamed body, header-end and end notices and event
 * codes, and can supply an upload. Request returns the HTTP status, or -1 when the transfer fails,
 * and tests compare that with what the server logged for each request: method, head and body.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "clientinterface/CLHttpRequest.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingHttpEvents.h"
#include "support/RefusingPort.h"
#include "util/CTLSmartBuffer.h"

namespace {

using testsupport::LoopbackHttpServer;

constexpr int kUserAgent = 10018;  // a text option libcurl knows

class CLHttpRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    // The buffer, header text and option list stay with the fixture. Tests change them between
    // requests, and the request reads them again on each call except under FLAG_REUSE.
    request_.SetData(&buffer_, &headers_, &options_);
    request_.SetEventHandler(&events_);
  }

  std::string Body() {
    int length = 0;
    const char* data = buffer_.GetDataBuffer(length);
    // A zero length means nothing was stored, so an empty string is returned without reading data.
    return length > 0 ? std::string(data, length) : std::string();
  }
  // The request writes back m_bApplied for each entry, and the typed-option and timeout tests read
  // it.
  void AddOption(int option, int value, const char* text) {
    HttpOptionSet entry;
    entry.m_nOption = option;
    entry.m_nValue = value;
    entry.m_strText = text;
    options_.push_back(entry);
  }
  static LoopbackHttpServer::Route Answer(int status, const std::string& body,
                                          std::vector<std::pair<std::string, std::string>> headers = {}) {
    LoopbackHttpServer::Route route;
    route.status = status;
    route.body = body;
    route.headers = std::move(headers);
    return route;
  }

  LoopbackHttpServer server_;
  pendrel::CTLSmartBuffer buffer_;
  pendrel::CString headers_;
  std::vector<HttpOptionSet> options_;
  testsupport::RecordingHttpEvents events_;
  ::CLHttpRequest request_;
};

TEST_F(CLHttpRequest, HeadersKeepTheirTextAndTheLaterResponseOfARedirectWins) {
  server_.SetRedirect("/start", "/final", {{"X-Step", "one"}});
  server_.SetRoute("/final", Answer(200, "twelve bytes", {{"X-Step", "two"}}));

  // The redirect to /final is followed inside one Request call, which returns the final 200.
  EXPECT_EQ(request_.Request(server_.Url("/start").c_str(), nullptr, 0, 0), 200);

  // Lookup ignores letter case and returns the raw text after the colon, including the leading
  // space and CRLF: " 12\r\n" for the twelve-byte body.
  EXPECT_STREQ(request_.GetResponseHeader("content-length").c_str(), " 12\r\n");
  // Both responses carry X-Step; the value from the final response is the one returned.
  EXPECT_STREQ(request_.GetResponseHeader("X-Step").c_str(), " two\r\n");
  EXPECT_STREQ(request_.GetResponseHeader("X-Absent").c_str(), "");
  // The raw text keeps every response in the chain, so the 302 status line and the first X-Step
  // are still present.
  const std::string raw = request_.GetResponseHeaderRaw().c_str();
  EXPECT_NE(raw.find("X-Step: one\r\n"), std::string::npos);
  EXPECT_NE(raw.find("HTTP/1.1 302"), std::string::npos);
  EXPECT_EQ(Body(), "twelve bytes");
  EXPECT_EQ(events_.Body(), "twelve bytes");
  EXPECT_EQ(events_.Ends(), 1);
  // One event code per Request call, so one here.
  EXPECT_EQ(events_.Events(), std::vector<unsigned int>{100});
}

TEST_F(CLHttpRequest, ServerErrorsAndChunkedBodiesArriveWhole) {
  LoopbackHttpServer::Route chunked = Answer(200, "chunked body here");
  // The server sends the body in chunks, and the buffer must hold it joined.
  chunked.chunked = true;
  server_.SetRoute("/chunked", chunked);
  server_.SetRoute("/error", Answer(500, "broken"));

  EXPECT_EQ(request_.Request(server_.Url("/chunked").c_str(), nullptr, 0, 0), 200);
  EXPECT_EQ(Body(), "chunked body here");
  // Empties the shared buffer so that Body() shows only the next response.
  buffer_.SetDataLength(0);
  // A 500 still completes the transfer: its status is returned and its body stored, rather than
  // -1.
  EXPECT_EQ(request_.Request(server_.Url("/error").c_str(), nullptr, 0, 0), 500);
  EXPECT_EQ(request_.GetStatus(), 500);
  EXPECT_EQ(Body(), "broken");
}

TEST_F(CLHttpRequest, BadResponsesFailWithLibcurlsText) {
  LoopbackHttpServer::Route garbage;
  // A status line that is not HTTP.
  garbage.raw = "NOT HTTP AT ALL\r\n\r\n";
  LoopbackHttpServer::Route cutShort = Answer(200, "0123456789");
  // The headers promise 100 bytes but only 10 are sent, so the body ends short.
  cutShort.declaredLength = 100;
  server_.SetRoute("/garbage", garbage);
  server_.SetRoute("/short", cutShort);
  const testsupport::RefusingPort refusing;
  // A port that refuses connections.
  const std::string refused = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/";

  for (const std::string& url : {server_.Url("/garbage"), server_.Url("/short"), refused}) {
    ::CLHttpRequest request;
    request.SetData(&buffer_, &headers_, &options_);
    request.SetEventHandler(&events_);
    EXPECT_EQ(request.Request(url.c_str(), nullptr, 0, 0), -1) << url;
    EXPECT_FALSE(request.GetSendError().IsEmpty()) << url;
  }
  EXPECT_EQ(events_.Ends(), 0) << "a failed transfer is never reported complete";
  // Each failed Request still produced one event code, three in all.
  EXPECT_EQ(events_.Events(), std::vector<unsigned int>(3, 100));
}

TEST_F(CLHttpRequest, RedirectsLeadOnlyToHttpAndHttps) {
  server_.SetRoute("/secret", Answer(200, "must not be read"));
  // Two redirect targets to refuse: a file URL, and an ftp URL that points back at the server's
  // own port.
  for (const std::string& target : {std::string("file:///etc/hostname"), "ftp://127.0.0.1:" + std::to_string(server_.port()) + "/secret"}) {
    server_.SetRedirect("/jump", target);
    buffer_.SetDataLength(0);
    EXPECT_EQ(request_.Request(server_.Url("/jump").c_str(), nullptr, 0, 0), -1) << target;
    // The body stays empty, so nothing from the target was read.
    EXPECT_EQ(Body(), "") << target;
  }
  EXPECT_EQ(request_.Request("file:///etc/hostname", nullptr, 0, 0), -1);
  EXPECT_EQ(Body(), "");
  EXPECT_EQ(server_.RequestCount("/secret"), 0);
}

TEST_F(CLHttpRequest, BodiesGoOnlyWithALength) {
  server_.SetRoute("/post", Answer(200, "ok"));
  // Data with length 0 is ignored: the request goes out as a GET with no body.
  EXPECT_EQ(request_.Request(server_.Url("/post").c_str(), "abc", 0, 0), 200);
  // Only the first 3 bytes, "abc", are posted.
  EXPECT_EQ(request_.Request(server_.Url("/post").c_str(), "abcdef", 3, 0), 200);
  events_.upload = "streamed upload";
  // No data, but a length and an event handler: the handler supplies the upload, 15 bytes here.
  EXPECT_EQ(request_.Request(server_.Url("/post").c_str(), nullptr, events_.upload.size(), 0), 200);

  request_.SetEventHandler(nullptr);
  // The same kind of call without a handler produces requests[3].
  EXPECT_EQ(request_.Request(server_.Url("/post").c_str(), nullptr, 5, 0), 200);

  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[3].method, "POST") << "a length without body or handler: POST with no body";
  EXPECT_EQ(requests[3].body, "");
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].body, "");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].body, "abc");
  EXPECT_EQ(requests[2].body, "streamed upload");
}

TEST_F(CLHttpRequest, ReuseKeepsTheSettingsOfTheFirstRequest) {
  server_.SetRoute("/ua", Answer(200, "ok"));
  AddOption(kUserAgent, -1, "first agent");
  // The blank line in the middle is dropped; the server must see X-One and X-Two as adjacent
  // header lines.
  headers_ = "X-One: 1\r\n\r\nX-Two: 2";
  ASSERT_EQ(request_.Request(server_.Url("/ua").c_str(), nullptr, 0, 0), 200);
  options_.clear();
  AddOption(kUserAgent, -1, "second agent");
  headers_ = "X-Three: 3";
  // FLAG_REUSE sends with the settings of the previous request, so the second agent and X-Three
  // are not used this time.
  ASSERT_EQ(request_.Request(server_.Url("/ua").c_str(), nullptr, 0, ::CLHttpRequest::FLAG_REUSE), 200);
  // Without the flag, the current option list and header text are read again.
  ASSERT_EQ(request_.Request(server_.Url("/ua").c_str(), nullptr, 0, 0), 200);

  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[0].head.find("User-Agent: first agent\r\n"), std::string::npos);
  EXPECT_NE(requests[0].head.find("X-One: 1\r\nX-Two: 2\r\n"), std::string::npos);
  EXPECT_NE(requests[1].head.find("User-Agent: first agent\r\n"), std::string::npos);
  EXPECT_EQ(requests[1].head.find("X-Three"), std::string::npos);
  EXPECT_NE(requests[2].head.find("User-Agent: second agent\r\n"), std::string::npos);
  EXPECT_NE(requests[2].head.find("X-Three: 3\r\n"), std::string::npos);
}

TEST_F(CLHttpRequest, OptionsReachLibcurlOnlyInTheirOwnType) {
  server_.SetRoute("/typed", Answer(200, "ok"));
  AddOption(10023, -1, "X-Injected: 1");  // takes a header list, not a text
  AddOption(10002, 5, "");                // takes a text, not a number
  AddOption(20011, 1, "");                // takes a function
  AddOption(198, -1, "1.2.3.4:80");       // private
  // A value of 0 keeps the body out of the buffer; it still reaches the event handler.
  AddOption(::CLHttpRequest::OPTION_STORE_BODY, 0, "");
  AddOption(kUserAgent, -1, "typed agent");

  EXPECT_EQ(request_.Request(server_.Url("/typed").c_str(), nullptr, 0, 0), 200);
  // All entries but the last two must stay unapplied; the user agent, last in the list, must be
  // applied.
  for (std::size_t index = 0; index + 2 < options_.size(); ++index)
    EXPECT_EQ(options_[index].m_bApplied, 0) << options_[index].m_nOption;
  EXPECT_EQ(options_.back().m_bApplied, 1);
  EXPECT_EQ(Body(), "") << "option 2 with 0 keeps the body out of the buffer";
  EXPECT_EQ(events_.Body(), "ok");
  EXPECT_NE(server_.Requests().at(0).head.find("User-Agent: typed agent"), std::string::npos);
}

TEST_F(CLHttpRequest, HeaderEndVetoStopsBeforeTheBody) {
  server_.SetRoute("/veto", Answer(200, "unwanted"));
  // finishAnswer 0 makes the header-end notice refuse the body.
  events_.finishAnswer = 0;
  // The status is still 200 although the body was refused.
  EXPECT_EQ(request_.Request(server_.Url("/veto").c_str(), nullptr, 0, 0), 200);
  EXPECT_EQ(Body(), "");
  EXPECT_EQ(events_.HeaderEnds(), 1);
  EXPECT_EQ(events_.Ends(), 0);
}

TEST_F(CLHttpRequest, MarkedForDeathReadsNothing) {
  server_.SetRoute("/dead", Answer(200, "unwanted"));
  // A request marked this way reports that it can be deleted, and refuses to run.
  request_.SetToDeath();
  EXPECT_TRUE(request_.IsCanDelete());
  EXPECT_EQ(request_.Request(server_.Url("/dead").c_str(), nullptr, 0, 0), -1);
  EXPECT_EQ(Body(), "");
}

TEST_F(CLHttpRequest, TimeOutsAreWholeSecondsFromOneSecondOnAndMillisecondsBelow) {
  struct Case {
    int value;
    long ms;
  } cases[] = {{1500, 1000}, {1000, 1000}, {2999, 2000}, {999, 999}, {300, 300}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(::CLHttpRequest::TimeoutMs(c.value), c.ms) << c.value;
}

TEST_F(CLHttpRequest, AShortTimeOutEndsAWaitForASilentServer) {
  LoopbackHttpServer::Route silent;
  // The route accepts the connection but never answers.
  silent.silent = true;
  server_.SetRoute("/silent", silent);
  // By TimeoutMs this stays 300 ms and is not cut down to whole seconds.
  AddOption(::CLHttpRequest::OPTION_TIMEOUT_MS, 300, "");

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(request_.Request(server_.Url("/silent").c_str(), nullptr, 0, 0), -1);
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(options_[0].m_bApplied, 1);
  // 250 ms leaves slack for timer granularity below the 300 ms limit.
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(5)) << "300 ms must not turn into no limit";
  // The client must have closed its connection after giving up.
  EXPECT_TRUE(server_.WaitForClientClose("/silent"));
}

}  // namespace

#include <gtest/gtest.h>

#include "clientinterface/HttpUrlText.h"

namespace {

constexpr unsigned int kUnwritten = 0xDEAD;

TEST(HttpParseUrl, SplitsSchemeHostPortAndPath) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    unsigned int scheme;
    unsigned int port;
    const char* path;
  } cases[] = {
      {"https://a.b/c", true, "a.b", 0x100B, 443, "/c"},
      {"  HTTP://a.b/x/y  ", true, "a.b", 3, 80, "/x/y"},
      {"http://a.b:8080", true, "a.b", kUnwritten, 8080, "-"},
      {"ftp://a.b", true, "a.b", 0x1000, kUnwritten, "-"},
      {"http://a.b:", true, "a.b", kUnwritten, 0, "-"},
      {"a.b/c", false, "-", kUnwritten, kUnwritten, "-"},
      {"http://a.b:80x/c", false, "-", kUnwritten, kUnwritten, "/c"},
      {"http://a.b:65536", false, "a.b", kUnwritten, kUnwritten, "-"},
  };
  for (const Case& c : cases) {
    pendrel::CString host = "-";
    pendrel::CString path = "-";
    unsigned int scheme = kUnwritten;
    unsigned int port = kUnwritten;
    EXPECT_EQ(HttpParseUrl(c.url, host, scheme, port, path), c.ok) << c.url;
    if (c.ok) {
      EXPECT_STREQ(host.c_str(), c.host) << c.url;
    }
    EXPECT_EQ(scheme, c.scheme) << c.url;
    EXPECT_EQ(port, c.port) << c.url;
    EXPECT_STREQ(path.c_str(), c.path) << c.url;
  }
}

TEST(IsCorrectIPPort, AcceptsFourNumbersAColonAndAPort) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"127.0.0.1:80", true},     {"255.255.255.255:65535", true}, {"1.2.3.256:80", false},
      {"1.2.3.4:65536", false},   {"1.2.3.a:80", false},           {"1.2.3.4", false},
      {"1.2.3:80", false},        {"", false},                     {"1.2.3.4:8 0", false},
      {"1.2.3.4:80:81", false},   {"999999999999.1.1.1:1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCorrectIPPort(c.text), c.ok) << c.text;
}

TEST(IsCorrectProxy, KnowsHttpAndSocksWithNumericAddresses) {
  struct Case {
    const char* text;
    bool ok;
    unsigned int type;
  } cases[] = {
      {"http=1.2.3.4:8080", true, 0},       {" SOCKS=1.2.3.4:1080 ", true, 5},
      {"socks5=1.2.3.4:1080", false, kUnwritten}, {"http=proxy.example:8080", false, kUnwritten},
      {"1.2.3.4:8080", false, kUnwritten},  {"socks4=1.2.3.4:1080", false, kUnwritten},
  };
  for (const Case& c : cases) {
    unsigned int type = kUnwritten;
    EXPECT_EQ(IsCorrectProxy(c.text, type), c.ok) << c.text;
    EXPECT_EQ(type, c.type) << c.text;
  }
}

}  // namespace

#pragma once

#include <QString>

class FakeHttpServer;

// The web services' pages on a FakeHttpServer, as small HTML pages whose title names them:
// stock picking ("/stockpick"), the five news pages ("/clientinfo/<name>.html"), the community
// ("/circle/15192"), three applications ("/apps/<name>"), the stock forum (ForumPath, whatever
// the code) and a stock's company profile and diagnosis (CompanyProfileFolder and DiagnosisFolder
// followed by "/" and the code; the title names the page and the code, and a link with
// target=_blank, id "more", asks for a new window, of the same page). The news pages call the
// script bridge from their links, which go to articles of this server under NewsFolder (where
// the news tree of the fake quote server points too). Every link is to this server. Test pages
// beside them:
// - BridgePath: its title tells whether the bridge exists ("bridge:object" or
//   "bridge:undefined"); go(address) calls LmoMacJSModel.jumpToLink(address).
// - NewWindowPath: openWindow(address) calls window.open(address); a link with target=_blank
//   (id "blank") points at BlankTarget, and one (id "scheme") at a custom scheme.
// - FramesPath?child=<address>: holds the address in a sub-frame; the sub-frame reports whether
//   it sees the bridge or the channel transport, and the page's title becomes
//   "child:<bridge type>,<transport type>".
// - UploadPath: a file input (id "file", several files); files() answers the chosen names.
class FakeWebPagesServer
{
public:
    static constexpr const char* ForumPath = "/group/theory/stock/";
    static constexpr const char* CompanyProfileFolder = "/f10";
    static constexpr const char* DiagnosisFolder = "/diagnosis";
    static constexpr const char* NewsFolder = "/news";
    static constexpr const char* BridgePath = "/test/bridge.html";
    static constexpr const char* NewWindowPath = "/test/new-window.html";
    static constexpr const char* FramesPath = "/test/frames.html";
    // The sub-frame that reports what it sees.
    static constexpr const char* ChildPath = "/test/child.html";
    static constexpr const char* UploadPath = "/test/upload.html";
    static constexpr const char* BlankTarget = "https://blank.qovan.example/target";

    explicit FakeWebPagesServer(FakeHttpServer& http);
};

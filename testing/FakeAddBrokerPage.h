#pragma once

#include "FakeBrokerService.h"

#include <QString>

class FakeHttpServer;

// The add-broker page of the trade web service on a FakeHttpServer, at Path: titled "添加券商", it
// greets the "userid" of its query and takes the colours of its "theme" (white or black). Its
// links, each on this server and followed in the page's own frame (the window takes them
// without navigating, so the page stays), are the window's actions: "add" (id "add") names the given broker's qsid and yybrid, "frame" (id
// "frame") asks for FrameWidth × FrameHeight, "showalert" (id "alert") shows AlertText and closes
// the window after it, and "close" (id "close"). A request whose query carries "action" gets an
// empty page. Runs on the server's thread.
class FakeAddBrokerPage
{
public:
    static constexpr const char* Path = "/ao/mac.html";
    static constexpr int FrameWidth = 640;
    static constexpr int FrameHeight = 420;
    static const QString AlertText;

    explicit FakeAddBrokerPage(FakeHttpServer& http, const FakeListedBroker& broker = FakeBrokerService::demoBroker());
};

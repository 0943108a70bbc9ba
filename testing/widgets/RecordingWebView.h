#pragma once

#include "Platform/EmbeddedWebView.h"

#include <QList>
#include <QUrl>
#include <QWidget>

// An embedded web view that records the addresses it is told to load and raises a page's
// request for a new window when the test asks.
class RecordingWebView : public QWidget, public EmbeddedWebView
{
public:
    explicit RecordingWebView(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

    QWidget* webWidget() override { return this; }
    void loadAddress(const QUrl& address) override { loaded.append(address); }
    void setNewWindowHandler(NewWindowHandler handler) override { m_handler = std::move(handler); }

    void raiseNewWindow(const QUrl& address) const
    {
        if (m_handler)
            m_handler(address);
    }

    QList<QUrl> loaded;

private:
    NewWindowHandler m_handler;
};

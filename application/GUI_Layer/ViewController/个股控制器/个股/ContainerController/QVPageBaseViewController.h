#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"

#include <functional>

// The base of every page container of the single-stock page: adds the callback through which
// the container, and everything inside it, opens web pages in the page's web window.
class QVPageBaseViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    using OpenURLBlock = std::function<void(const QString& url)>;

    explicit QVPageBaseViewController(QObject* parent = nullptr, NotificationCenter* center = nullptr);

    const OpenURLBlock& myOpenURLBlock() const { return m_myOpenURLBlock; }
    // Containers may hand the block on to their parts instead of, or as well as, keeping it.
    virtual void setMyOpenURLBlock(const OpenURLBlock& block) { m_myOpenURLBlock = block; }

    // The K-line cycle quick keys ("30" to "39"); nothing here.
    virtual void quickKeyFromSuper(const QString& code) { Q_UNUSED(code); }

private:
    OpenURLBlock m_myOpenURLBlock;
};

/*
 * Implements the application's web page. The constructor routes newWindowRequested to
 * handleNewWindow and refuses unknown schemes. acceptNavigationRequest admits only what
 * isNavigable allows, and chooseFiles defers to the replaceable file chooser. New-window addresses
 * go to the owner's handler when one is set, and otherwise to the link policy, which the page
 * holds by value.
 */
#include "GUI_Layer/WindowController/WebPage.h"

#include "Platform/WebUrl.h"

#include <QFileDialog>
#include <QLoggingCategory>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

// The category under which refused navigations are logged.
Q_LOGGING_CATEGORY(webPageLog, "qovan.web.page")

namespace {

QStringList chooseInDialog(QWidget* over, bool multiple)
{
    // Files only: the dialog has no mode that takes files and folders together.
    QFileDialog dialog(over);
    dialog.setWindowModality(Qt::WindowModal);
    // ExistingFile and ExistingFiles only accept paths that exist.
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

} // namespace

WebPage::WebPage(WebLinkPolicy policy, QObject* parent)
    : QWebEnginePage(parent)
    , m_policy(policy)
    , m_chooser(chooseInDialog)
{
    connect(this, &QWebEnginePage::newWindowRequested, this, &WebPage::handleNewWindow);
    // No handler of another scheme is ever launched from a page.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

void WebPage::setFileChooser(FileChooser chooser)
{
    m_chooser = std::move(chooser);
}

bool WebPage::isNavigable(const QUrl& url)
{
    static const QStringList inlineSchemes{QStringLiteral("data"), QStringLiteral("about"), QStringLiteral("blob")};
    // Web addresses as WebUrl::isWeb judges them, plus data, about and blob, so content such as
    // about:blank still loads.
    return WebUrl::isWeb(url) || inlineSchemes.contains(url.scheme());
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&)
{
}

// Returning false stops the load; every refusal is logged with the address as WebUrl::forLog
// renders it.
bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    if (isNavigable(url))
        return true;
    qCWarning(webPageLog).noquote() << "refused navigation to" << WebUrl::forLog(url);
    return false;
}

QStringList WebPage::chooseFiles(FileSelectionMode mode, const QStringList&, const QStringList&)
{
    // The chooser gets the view showing this page; only FileSelectOpenMultiple asks for several
    // files, and every other mode asks for one.
    return m_chooser(QWebEngineView::forPage(this), mode == FileSelectOpenMultiple);
}

void WebPage::handleNewWindow(QWebEngineNewWindowRequest& request)
{
    // Not calling request.openIn() leaves the request unanswered: no new view, the page stays.
    if (m_newWindowHandler)
        m_newWindowHandler(request.requestedUrl());
    else
        m_policy.openNewWindow(request.requestedUrl());
}

/*
 * Drives the new-version notice. loadView builds the shared notice layout and wires its buttons,
 * and viewDidLoad renders the entity's first text through showText. The update button opens the
 * address chosen by updateAddress. The opener, endpoints and customisation info are references
 * fixed at construction, taken from the collaborators or from the shared instances. showText also
 * keeps the rendered text in m_textValue for textValue.
 */
#include "GUI_Layer/WindowController/VersionUpdateViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/WindowController/NoticeViewLayout.h"
#include "Platform/Endpoints.h"
#include "Platform/UrlOpener.h"
#include "Public/CustomInfo.h"

#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

// Delegates with empty collaborators, so all three dependencies resolve to the shared instances.
VersionUpdateViewController::VersionUpdateViewController(const UserNotifyEntity& entity)
    : VersionUpdateViewController(entity, Collaborators())
{
}

VersionUpdateViewController::VersionUpdateViewController(const UserNotifyEntity& entity,
                                                         const Collaborators& with, QObject* parent)
    : ViewController(parent)
    , m_entity(entity)
    , m_urls(with.urls ? *with.urls : UrlOpener::sharedInstance())
    , m_endpoints(with.endpoints ? *with.endpoints : Endpoints::sharedInstance())
    , m_customInfo(with.customInfo ? *with.customInfo : CustomInfo::sharedInstance())
{
}

QWidget* VersionUpdateViewController::loadView()
{
    // The first button is wired to laterUpdateClick and the second to updateAPPNowClick, matching
    // the connect calls below.
    NoticeViewLayout layout(QStringLiteral("稍后更新"), QStringLiteral("立即更新"));
    m_contentView = layout.contentView();
    m_textView = layout.textView();
    m_laterButton = layout.firstButton();
    m_updateButton = layout.secondButton();
    connect(m_laterButton, &QPushButton::clicked, this, &VersionUpdateViewController::laterUpdateClick);
    connect(m_updateButton, &QPushButton::clicked, this, &VersionUpdateViewController::updateAPPNowClick);
    return layout.view();
}

void VersionUpdateViewController::viewDidLoad()
{
    const std::optional<QStringList>& texts = m_entity.textArray();
    // No list or an empty list leaves the view as built; it is made read-only in every case.
    if (texts && !texts->isEmpty())
        showText(texts->first());
    NoticeViewLayout::makeReadOnly(m_textView);
}

// "Title##line##line": the title in bold on its own line, an empty line, then each line.
void VersionUpdateViewController::showText(const QString& text)
{
    if (text.isEmpty() || !m_textView)
        return;
    // Example: "New##fix A##fix B" gives the parts New, fix A and fix B, and m_textValue becomes
    // "New\n\nfix A\nfix B\n"; a text without "##" gives the title alone.
    const QStringList parts = text.split(QStringLiteral("##"));
    QTextCursor cursor(m_textView->document());
    // The title takes the cursor's current format plus bold and TitlePointSize; body keeps the
    // unchanged format, so the lines after the title are not bold.
    QTextCharFormat title = cursor.charFormat();
    title.setFontWeight(QFont::Bold);
    title.setFontPointSize(TitlePointSize);
    const QTextCharFormat body = cursor.charFormat();
    cursor.insertText(parts.first(), title);
    cursor.insertText(QStringLiteral("\n\n"), body);
    m_textValue = parts.first() + QStringLiteral("\n\n");
    for (qsizetype i = 1; i < parts.size(); ++i) {
        cursor.insertText(parts[i] + QLatin1Char('\n'), body);
        m_textValue += parts[i] + QLatin1Char('\n');
    }
    // Returning the cursor to the start scrolls a long text back to its top.
    m_textView->moveCursor(QTextCursor::Start);
    m_textView->ensureCursorVisible();
}

void VersionUpdateViewController::laterUpdateClick()
{
    closeWindow();
}

QString VersionUpdateViewController::updateAddress() const
{
    // Builds that are not customised use the endpoints' address directly, with no length check.
    if (!m_customInfo.isQSCustomizedVersion())
        return m_endpoints.updateAddress();
    const QString address = m_customInfo.getValueOfKey(QStringLiteral("UPDATE_URL")).toString();
    // A value of six characters or fewer yields empty, which updateAPPNowClick treats as no
    // address.
    return address.size() < MinimumUpdateAddressLength ? QString() : address;
}

// An address the opener refuses (not http or https) leaves the window open.
void VersionUpdateViewController::updateAPPNowClick()
{
    const QString address = updateAddress();
    // An empty address never reaches the opener; only an open that succeeds closes the window.
    if (address.isEmpty() || !m_urls.open(address))
        return;
    closeWindow();
}

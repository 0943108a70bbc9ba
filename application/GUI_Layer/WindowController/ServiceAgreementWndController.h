#pragma once

#include "GUI_Layer/AppKit/QVButton.h"
#include "Platform/WindowController.h"

#include <QPointer>
#include <QTextBrowser>
#include <QString>


// Told how the agreement window closed: true when the user agreed.
class SAWndControllerDelegate
{
public:
    virtual ~SAWndControllerDelegate() = default;
    virtual void onSAWndClose(bool agreed) = 0;
};

// The broker's service agreement (an HTML file) with an agree and a disagree button; Escape
// and closing the window mean disagree. The delegate hears the answer once, then the window
// closes. A file that cannot be read leaves the text empty; the buttons still work.
class ServiceAgreementWndController : public WindowController
{
    Q_OBJECT

public:
    // The agreement text the program carries; present only in broker builds that ship one.
    static constexpr const char* BundledAgreement = ":/Credits.html";
    // Whether a path names an agreement file that exists.
    static bool hasAgreement(const QString& path);

    explicit ServiceAgreementWndController(const QString& agreementPath, QObject* parent = nullptr);

    const QString& agreementPath() const { return m_agreementPath; }
    void setAgreementPath(const QString& path) { m_agreementPath = path; }
    SAWndControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(SAWndControllerDelegate* delegate) { m_delegate = delegate; }

    QTextBrowser* textView() const { return m_textView; }
    QVButton* agreeBtn() const { return m_agreeBtn; }
    QVButton* disagreeBtn() const { return m_disagreeBtn; }

    void windowDidLoad() override;
    void onAgreed();
    void onDisagreed();
    void onEscKeyDown();

    // Red buttons with white titles and rounded corners, shared with the login button's look.
    static void styleRedButton(QVButton& button, double cornerRadius);

protected:
    QWidget* loadWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeWindowWithResult(bool agreed);

    QString m_agreementPath;
    SAWndControllerDelegate* m_delegate = nullptr;
    bool m_answered = false;
    QPointer<QTextBrowser> m_textView;
    QPointer<QVButton> m_agreeBtn;
    QPointer<QVButton> m_disagreeBtn;
};

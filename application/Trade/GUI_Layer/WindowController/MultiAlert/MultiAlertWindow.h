#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"
#include "Trade/GUI_Layer/WindowController/MultiAlert/MultiAlertParagraph.h"
#include "Trade/GUI_Layer/WindowController/MultiAlert/TradeWebPage.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QTextEdit;
class TradeAndQuotaMutual;
class TradeLayoutRegistry;
class WTButton;

// The alert of the trade side that the broker drives: shown as a sheet (a window-modal window) on
// another window, with a title and a message shown as paragraphs of text, as an HTML page (the
// fixed template or the message whole) or as a web page loaded from an address; one button or a
// yes/no pair, and a check box that may disable one of them. The window style's bits
// (InteractionDialog's) choose all of it; the completion learns the answer: 1000 for the yes and
// the middle button, 1001 for the no button, ReturnClosed when the window closes otherwise.
//
// The broker's HTML shows with JavaScript off; an address loads only when it is http or https
// (other text shows as text); a page's new windows go to the browser by the page's own link
// policy (http and https only). Without a web page (no web module) the web content stays empty
// and the buttons still answer.
//
// Life: one instance per layout size, reused: each show replaces the style, texts, content and
// completion; a show while an alert is open ends that one with ReturnClosed first. The check box
// is turned off only when the window first loads. GUI thread only.
class MultiAlertWindow : public QVBaseTradeWindow
{
    Q_OBJECT

public:
    static constexpr qint64 ReturnYes = 1000;
    static constexpr qint64 ReturnNo = 1001;
    static constexpr qint64 ReturnClosed = 0;

    using CompletionHandler = std::function<void(qint64 returnCode)>;

    // Null members take the shared ones; no page factory: the web module's.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        const TradeLayoutRegistry* layouts = nullptr;
        TradeWebPage::Factory pages;
        // Whose delegate knows the application's main window.
        TradeAndQuotaMutual* bridge = nullptr;
    };

    // layoutName: "MultiAlertWindow" or "MultiAlertWindowLarge".
    explicit MultiAlertWindow(const QString& layoutName);
    MultiAlertWindow(const QString& layoutName, const Collaborators& collaborators);

    // Shows the alert on the parent (none: the main window; none on screen either: on its own,
    // application-modal) and returns its window; null when the layout is missing.
    QWidget* showAlertToWindow(QWidget* parent, quint64 style, const QString& title, const QString& message,
                               const QString& yesText, const QString& noText, const QString& checkText,
                               CompletionHandler completionHandler);

    bool hasStyle(quint64 mask) const { return (m_style & mask) != 0; }
    quint64 style() const { return m_style; }
    void setStyle(quint64 style) { m_style = style; }

    // A line feed in the text starts a paragraph. Styles 0 to 5: 0 the bold title, 1 and 2 large
    // and small blue, 3 the body (26-pt first-line indent with autoIntent), 4 and 5 grey; none
    // for a higher style or a null text.
    static std::optional<MultiAlertParagraph> makeAttributedStringByString(const QString& text, int style,
                                                                           bool autoIntent);

    void onYes();
    void onNo();
    void onMid();
    void onCheck();

    void windowDidLoad() override;
    void windowWillClose(const Notification& notification) override;
    void jyWindowShouldReloadThemes() override;
    void upThemes();

    // Test hook, for this window's tests and those of its callers: answers the open alert as the
    // user would. ReturnYes clicks the yes button, or the middle one when it is the one shown;
    // ReturnNo the no button; any other code closes the window. False, with nothing done, when no
    // alert is open or the button is hidden or disabled.
    bool answerOpenAlert(qint64 returnCode);
    bool isAlertOpen() const { return m_alertOpen; }

    // Outlets; null until the window loads, or when the layout lacks them. (Out of line: the
    // outlets' classes stay declared only here.)
    WTButton* yesBtn() const;
    WTButton* noBtn() const;
    WTButton* midBtn() const;
    QCheckBox* checkBtn() const;
    QTextEdit* textView() const;
    QWidget* textViewScrollView() const { return m_textViewScrollView; }
    // The place of the web page.
    QWidget* webView() const { return m_webView; }
    // Null until web content first shows, and without a web engine.
    TradeWebPage* webPage() const { return m_pageWidget.isNull() ? nullptr : m_page; }

protected:
    QWidget* loadWindow() override;

private:
    void connectOutlets(QWidget* content);
    QWidget* applicationMainWindow() const;
    // closeWindow false: the window is closing already.
    void endAlert(qint64 returnCode, bool closeWindow = true);

    void adjustLayoutByStyle(const QString& title, const QString& message, const QString& yesText,
                             const QString& noText, const QString& checkText);
    void adjustButtons(const QString& yesText, const QString& noText);
    void adjustCheckBox(const QString& checkText);
    void enableYesBtnByCheck();
    QAbstractButton* gatedButton() const;
    // Shows the web view or the text.
    void showContentView(bool web);
    void showTextContent(const QString& title, const QString& message);
    void fillTextView(const QList<MultiAlertParagraph>& paragraphs);
    void showWebContent(const QString& title, const QString& message);
    QString makeHTMLString(const QString& title, const QString& message);
    TradeWebPage* page();

    QString m_layoutName;
    const TradeLayoutRegistry* m_layouts;
    TradeWebPage::Factory m_pages;
    TradeAndQuotaMutual* m_bridge;
    quint64 m_style = 0;
    bool m_alertOpen = false;
    CompletionHandler m_completion;

    QPointer<WTButton> m_yesBtn;
    QPointer<WTButton> m_noBtn;
    QPointer<WTButton> m_midBtn;
    QPointer<QCheckBox> m_checkBtn;
    QPointer<QTextEdit> m_textView;
    QPointer<QWidget> m_textViewScrollView;
    QPointer<QWidget> m_webView;
    QPointer<QVBaseTradeView> m_upView;
    QPointer<QVBaseTradeView> m_downView;
    TradeWebPage* m_page = nullptr;
    QPointer<QWidget> m_pageWidget;
};

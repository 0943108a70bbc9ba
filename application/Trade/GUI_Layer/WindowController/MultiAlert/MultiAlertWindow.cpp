/*
 * Builds and drives the broker's alert sheet. loadWindow loads the layout and binds the outlets by
 * object name. showAlertToWindow ends any open alert, stores the new completion and style bits,
 * then adjustLayoutByStyle sets the buttons and check box and shows either styled text or web
 * content. The text path turns the title and message into paragraphs from a six-row style table
 * and writes them into the text edit; the web path loads an address or builds HTML in a page made
 * on first use. m_alertOpen and m_completion are the shared state: the buttons, windowWillClose
 * and each new show end an alert through endAlert, which runs its completion at most once.
 */
#include "Trade/GUI_Layer/WindowController/MultiAlert/MultiAlertWindow.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/InjectedOrShared.h"
#include "Platform/ScreenFittedText.h"
#include "Platform/WebUrl.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/InteractionDialog.h"
#include "Trade/TradeAndQuotaMutual.h"
#include "Trade/tools.h"

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// ParagraphSpacing is the top margin of every non-title style and FirstLineIndent the indent of
// indentable ones; ButtonCornerRadius goes to each themed button.
constexpr qreal ParagraphSpacing = 20;
constexpr qreal FirstLineIndent = 26;
constexpr qreal ButtonCornerRadius = 3;

// Skin reads the theme's text-field colour at each call, so text made after a theme change takes
// the new colour.
enum class TextColour { Skin, Blue, Grey };

// One row of the style table: font size and weight, colour, alignment, top margin, and whether
// autoIntent may indent the first line.
struct TextStyle
{
    qreal pointSize;
    bool bold;
    TextColour colour;
    Qt::Alignment alignment;
    qreal spaceBefore;
    bool indentable;
};

// Indexed by the style argument of makeAttributedStringByString. Only rows 3 and 5 are indentable,
// and only row 0 is bold with no top margin.
constexpr std::array<TextStyle, 6> TextStyles{{
    {16, true, TextColour::Skin, Qt::AlignHCenter, 0, false},
    {36, false, TextColour::Blue, Qt::AlignHCenter, ParagraphSpacing, false},
    {16, false, TextColour::Blue, Qt::AlignHCenter, ParagraphSpacing, false},
    {13, false, TextColour::Skin, Qt::AlignLeft, ParagraphSpacing, true},
    {13, false, TextColour::Grey, Qt::AlignHCenter, ParagraphSpacing, false},
    {13, false, TextColour::Grey, Qt::AlignLeft, ParagraphSpacing, true},
}};

// The title uses row 0 and the body row 3, so body pieces that began with blanks get the
// first-line indent.
constexpr int TitleStyle = 0;
constexpr int BodyStyle = 3;

QColor colourOf(TextColour colour)
{
    switch (colour) {
    case TextColour::Blue:
        return QColor(0, 0, 255);
    case TextColour::Grey:
        // Two thirds of full intensity on each channel, a mid grey.
        return QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
    case TextColour::Skin:
        break;
    }
    return JYThemesManage::shareInstance().textField_TextColor();
}

// makeHTMLString replaces $TITLE$ with the title and $MESSAGE$ with the body whose breaks became
// </br>.
const QString HtmlTemplate =
    u"<html><head><style type=\"text/css\">h3 {text-align:center}</style></head><body><h3>$TITLE$</h3><p>$MESSAGE$</p></body></html>"_s;

// The body's paragraphs: pieces between line feeds, "||" and CR LF pairs; a piece that starts
// with a tab or a space loses them all and is indented.
QList<MultiAlertParagraph> bodyParagraphs(QString message)
{
    // CR LF is replaced first so it gives one break rather than a break plus a stray CR;
    // "a||b\r\nc" becomes "a\nb\nc" and splits into a, b and c.
    message.replace(u"\r\n"_s, u"\n"_s).replace(u"||"_s, u"\n"_s);
    QList<MultiAlertParagraph> paragraphs;
    for (QString piece : message.split(u'\n')) {
        // Pieces that isNilOrEmpty reports, such as the empty one between two consecutive breaks,
        // add no paragraph.
        if (tools::isNilOrEmpty(piece))
            continue;
        const bool indented = piece.startsWith(u'\t') || piece.startsWith(u' ');
        // remove strips every tab and space in the piece, not only the leading ones: " a b"
        // becomes "ab".
        if (indented)
            piece.remove(u'\t').remove(u' ');
        // The leading line feed makes insertParagraph open a new block with the body's margin and
        // alignment, so each piece becomes its own paragraph.
        if (auto paragraph = MultiAlertWindow::makeAttributedStringByString(u"\n"_s + piece, BodyStyle, indented))
            paragraphs.append(*paragraph);
    }
    return paragraphs;
}

// Text before the first line feed joins the current block; each later line starts a block with the
// run's block format. A run "\nA\nB" therefore adds the two paragraphs A and B.
void insertParagraph(QTextCursor& cursor, const MultiAlertParagraph& paragraph)
{
    const QStringList lines = paragraph.text.split(u'\n');
    cursor.insertText(lines.first(), paragraph.character);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        cursor.insertBlock(paragraph.block, paragraph.character);
        cursor.insertText(lines[i], paragraph.character);
    }
}

// Outlets that a layout lacks stay null, and showing or hiding them is then skipped.
void setShown(QWidget* widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}

// Normal and highlighted backgrounds get the same colour, so only the title colour changes on
// highlight.
void themeButton(WTButton* button, const JYThemesManage& skin)
{
    if (!button)
        return;
    button->setTitleColor(skin.button_TextColor());
    button->setHighlightTitleColor(skin.button_HighlightTextColor());
    button->setBackgroundColor(skin.button_ToolMenuSelected_BgColor());
    button->setHighlightBackgroundColor(skin.button_ToolMenuSelected_BgColor());
    button->setAllBorder(true);
    button->setBorderColor(skin.broder_Color());
    button->setCornerRadius(ButtonCornerRadius);
}

} // namespace

MultiAlertWindow::MultiAlertWindow(const QString& layoutName)
    : MultiAlertWindow(layoutName, Collaborators{})
{
}

// Only the page factory falls back here; a null bridge is resolved through injectedOrShared when
// the main window is needed.
MultiAlertWindow::MultiAlertWindow(const QString& layoutName, const Collaborators& collaborators)
    : QVBaseTradeWindow(nullptr, collaborators.center)
    , m_layoutName(layoutName)
    , m_layouts(collaborators.layouts)
    , m_pages(collaborators.pages ? collaborators.pages : TradeWebPage::moduleFactory())
    , m_bridge(collaborators.bridge)
{
}

QWidget* MultiAlertWindow::loadWindow()
{
    // content is null when the layout is missing; then no outlets are bound and every later step
    // skips them.
    QWidget* content = tools::loadFormNibName(m_layoutName, m_layouts);
    JYBaseWindow* window = windowHolding(content);
    if (content)
        connectOutlets(content);
    return window;
}

void MultiAlertWindow::connectOutlets(QWidget* content)
{
    m_yesBtn = content->findChild<WTButton*>(u"yesBtn"_s);
    m_noBtn = content->findChild<WTButton*>(u"noBtn"_s);
    m_midBtn = content->findChild<WTButton*>(u"midBtn"_s);
    m_checkBtn = content->findChild<QCheckBox*>(u"checkBtn"_s);
    m_textView = content->findChild<QTextEdit*>(u"textView"_s);
    m_textViewScrollView = content->findChild<QWidget*>(u"textViewScrollView"_s);
    m_webView = content->findChild<QWidget*>(u"webView"_s);
    m_upView = content->findChild<QVBaseTradeView*>(u"upView"_s);
    m_downView = content->findChild<QVBaseTradeView*>(u"downView"_s);
    // Binds by the clicked signal. The check box is a QAbstractButton too, and its click only
    // re-evaluates the button it gates.
    const std::pair<QAbstractButton*, void (MultiAlertWindow::*)()> actions[] = {
        {m_yesBtn, &MultiAlertWindow::onYes},
        {m_noBtn, &MultiAlertWindow::onNo},
        {m_midBtn, &MultiAlertWindow::onMid},
        {m_checkBtn, &MultiAlertWindow::onCheck},
    };
    for (const auto& [button, action] : actions) {
        if (button)
            connect(button, &QAbstractButton::clicked, this, action);
    }
}

void MultiAlertWindow::windowDidLoad()
{
    // Themes after the base class loads, and clears the box only here, so it keeps the user's
    // choice across later shows of the reused window.
    QVBaseTradeWindow::windowDidLoad();
    upThemes();
    if (m_checkBtn)
        m_checkBtn->setChecked(false);
}

QWidget* MultiAlertWindow::showAlertToWindow(QWidget* parent, quint64 style, const QString& title,
                                             const QString& message, const QString& yesText, const QString& noText,
                                             const QString& checkText, CompletionHandler completionHandler)
{
    // A null window or content view means the layout did not load; nothing is shown and the
    // handler is dropped without a call.
    QWidget* alert = window();
    if (!alert || !jyContentView())
        return nullptr;
    // Any alert still open is ended with ReturnClosed, and its old completion is called, before
    // the new handler is stored; otherwise the old handler would be lost or get the new alert's
    // answer.
    endAlert(ReturnClosed);
    m_completion = std::move(completionHandler);
    m_alertOpen = true;
    beginSheet(parent ? parent : applicationMainWindow());
    m_style = style;
    adjustLayoutByStyle(title, message, yesText, noText, checkText);
    return alert;
}

QWidget* MultiAlertWindow::applicationMainWindow() const
{
    return injectedOrShared(m_bridge, &TradeAndQuotaMutual::shareInstance).visibleMainWindow();
}

void MultiAlertWindow::endAlert(qint64 returnCode, bool closeWindow)
{
    // Returns at once when no alert is open, so a button, a close and a later show together still
    // end each alert only once.
    if (!m_alertOpen)
        return;
    m_alertOpen = false;
    // The handler is taken out before close() and before it runs. A completion that shows a new
    // alert on this window keeps its new handler, and an endAlert during closing finds m_alertOpen
    // false.
    CompletionHandler completion = std::exchange(m_completion, {});
    if (closeWindow)
        close();
    if (completion)
        completion(returnCode);
}

void MultiAlertWindow::onYes()
{
    endAlert(ReturnYes);
}

void MultiAlertWindow::onNo()
{
    endAlert(ReturnNo);
}

void MultiAlertWindow::onMid()
{
    // The single middle button stands for yes, so it answers ReturnYes.
    endAlert(ReturnYes);
}

void MultiAlertWindow::onCheck()
{
    enableYesBtnByCheck();
}

void MultiAlertWindow::windowWillClose(const Notification& notification)
{
    QVBaseTradeWindow::windowWillClose(notification);
    // false because the window is already closing; a close by any other route answers
    // ReturnClosed.
    endAlert(ReturnClosed, false);
}

WTButton* MultiAlertWindow::yesBtn() const
{
    return m_yesBtn;
}

WTButton* MultiAlertWindow::noBtn() const
{
    return m_noBtn;
}

WTButton* MultiAlertWindow::midBtn() const
{
    return m_midBtn;
}

QCheckBox* MultiAlertWindow::checkBtn() const
{
    return m_checkBtn;
}

QTextEdit* MultiAlertWindow::textView() const
{
    return m_textView;
}

bool MultiAlertWindow::answerOpenAlert(qint64 returnCode)
{
    if (!m_alertOpen)
        return false;
    // Codes other than yes and no close the window instead of clicking a button.
    if (returnCode != ReturnYes && returnCode != ReturnNo) {
        close();
        return true;
    }
    QAbstractButton* button = m_noBtn;
    // Yes goes to the yes button when shown, else to the middle one: without StyleYesNo only the
    // middle button is visible.
    if (returnCode == ReturnYes)
        button = m_yesBtn && !m_yesBtn->isHidden() ? m_yesBtn : m_midBtn;
    // A button the check box holds disabled can't be answered, just as for a user; the alert stays
    // open and the call reports false.
    if (!button || button->isHidden() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

void MultiAlertWindow::adjustLayoutByStyle(const QString& title, const QString& message, const QString& yesText,
                                           const QString& noText, const QString& checkText)
{
    adjustButtons(yesText, noText);
    adjustCheckBox(checkText);
    enableYesBtnByCheck();
    if (hasStyle(InteractionDialog::StyleText))
        showTextContent(title, message);
    else
        showWebContent(title, message);
}

void MultiAlertWindow::adjustButtons(const QString& yesText, const QString& noText)
{
    // Empty texts take the default labels; the middle button shows the yes text.
    const QString yes = tools::isNilOrEmpty(yesText) ? u"确定"_s : yesText;
    const QString no = tools::isNilOrEmpty(noText) ? u"取消"_s : noText;
    const bool pair = hasStyle(InteractionDialog::StyleYesNo);
    const std::pair<WTButton*, QString> buttons[] = {{m_yesBtn, yes}, {m_noBtn, no}, {m_midBtn, yes}};
    for (const auto& [button, text] : buttons) {
        if (!button)
            continue;
        // A button a former alert disabled would otherwise stay so with no check box to free it.
        button->setEnabled(true);
        button->setAutomaticFontWithTitle(text);
    }
    // StyleYesNo shows the yes and no pair and hides the middle button; without it only the middle
    // button shows.
    setShown(m_yesBtn, pair);
    setShown(m_noBtn, pair);
    setShown(m_midBtn, !pair);
}

void MultiAlertWindow::adjustCheckBox(const QString& checkText)
{
    if (!m_checkBtn)
        return;
    // The layout's own text stays when the style has no check box or the text is empty.
    if (hasStyle(InteractionDialog::StyleCheckBox) && !tools::isNilOrEmpty(checkText))
        m_checkBtn->setText(checkText);
    m_checkBtn->setVisible(hasStyle(InteractionDialog::StyleCheckBox));
}

QAbstractButton* MultiAlertWindow::gatedButton() const
{
    // StyleCheckGatesYes wins when both gating bits are set; the gated yes button is whichever of
    // the yes and middle buttons the style shows.
    if (hasStyle(InteractionDialog::StyleCheckGatesYes))
        return hasStyle(InteractionDialog::StyleYesNo) ? static_cast<QAbstractButton*>(m_yesBtn) : m_midBtn;
    if (hasStyle(InteractionDialog::StyleCheckGatesNo))
        return m_noBtn;
    return nullptr;
}

void MultiAlertWindow::enableYesBtnByCheck()
{
    QAbstractButton* gated = gatedButton();
    // Checked disables the gated button and unchecked enables it. With no gating bit nothing
    // changes here, and adjustButtons has already enabled every button.
    if (gated && m_checkBtn)
        gated->setEnabled(!m_checkBtn->isChecked());
}

void MultiAlertWindow::showContentView(bool web)
{
    setShown(m_webView, web);
    setShown(m_textViewScrollView, !web);
}

// The window keeps its size and the text scrolls; a text past what any broker sends is cut.
void MultiAlertWindow::showTextContent(const QString& title, const QString& message)
{
    showContentView(false);
    QList<MultiAlertParagraph> paragraphs;
    // The leading line feed puts the title in its own styled block after the document's first,
    // empty block.
    if (auto titleParagraph = makeAttributedStringByString(u"\n"_s + ScreenFittedText::cut(title), TitleStyle, false))
        paragraphs.append(*titleParagraph);
    paragraphs.append(bodyParagraphs(ScreenFittedText::cut(message)));
    fillTextView(paragraphs);
}

void MultiAlertWindow::fillTextView(const QList<MultiAlertParagraph>& paragraphs)
{
    if (!m_textView)
        return;
    m_textView->setTextInteractionFlags(Qt::TextEditorInteraction);
    m_textView->clear();
    QTextCursor cursor(m_textView->document());
    cursor.movePosition(QTextCursor::Start);
    for (const MultiAlertParagraph& paragraph : paragraphs)
        insertParagraph(cursor, paragraph);
    // Returning to the start scrolls a long text back to its top. Interaction ends as
    // NoTextInteraction, so the text can't be edited or selected.
    m_textView->moveCursor(QTextCursor::Start);
    m_textView->ensureCursorVisible();
    m_textView->setTextInteractionFlags(Qt::NoTextInteraction);
}

// The broker's content: an address loads only when it is a web one, else it shows as text; HTML
// shows with JavaScript off.
void MultiAlertWindow::showWebContent(const QString& title, const QString& message)
{
    if (hasStyle(InteractionDialog::StyleUrl)) {
        // StrictMode leaves malformed addresses invalid. WebUrl::isWeb decides what loads;
        // anything else shows as plain paragraphs.
        const QUrl address(message.trimmed(), QUrl::StrictMode);
        if (!WebUrl::isWeb(address)) {
            showTextContent(title, message);
            return;
        }
        showContentView(true);
        if (TradeWebPage* shown = page()) {
            // JavaScript is on only for a loaded address; the broker's HTML below shows with it
            // off.
            shown->setJavaScriptEnabled(true);
            shown->loadUrl(address);
        }
        return;
    }
    showContentView(true);
    const QString html = makeHTMLString(title, message);
    // Empty HTML leaves whatever the page showed before.
    if (tools::isNilOrEmpty(html))
        return;
    if (TradeWebPage* shown = page()) {
        shown->setJavaScriptEnabled(false);
        shown->loadHtml(html, QUrl());
    }
}

QString MultiAlertWindow::makeHTMLString(const QString& title, const QString& message)
{
    if (hasStyle(InteractionDialog::StyleWholeHtml))
        return message;
    // A message containing <html> is taken whole, and m_style keeps only StyleWholeHtml for the
    // rest of this alert; this also means gatedButton returns null from then on.
    if (message.contains(u"<html>"_s)) {
        // The box gates nothing from now on: a button it holds disabled could never be freed.
        if (QAbstractButton* gated = gatedButton())
            gated->setEnabled(true);
        m_style = InteractionDialog::StyleWholeHtml;
        return message;
    }
    QString body = message;
    // "a||b\nc" and "a||b" followed by backslash and n then "c" both give "a</br>b</br>c".
    body.replace(u"||"_s, u"</br>"_s).replace(u"\\n"_s, u"</br>"_s).replace(u"\n"_s, u"</br>"_s);
    QString html = HtmlTemplate;
    return html.replace(u"$TITLE$"_s, title).replace(u"$MESSAGE$"_s, body);
}

// Made on first use, so that the web module loads only for web content.
TradeWebPage* MultiAlertWindow::page()
{
    // The factory runs until a page with a widget exists; a page whose widget is destroyed later
    // makes webPage return null and a new page is made.
    if (!m_pageWidget && m_webView) {
        m_page = m_pages(m_webView);
        m_pageWidget = m_page ? m_page->webWidget() : nullptr;
        // The page widget joins the web view only when the web view has a layout.
        if (QLayout* layout = m_webView->layout(); layout && m_pageWidget)
            layout->addWidget(m_pageWidget);
    }
    return webPage();
}

std::optional<MultiAlertParagraph> MultiAlertWindow::makeAttributedStringByString(const QString& text, int style,
                                                                                  bool autoIntent)
{
    // An out-of-range style or a null text gives no paragraph; an empty but non-null text still
    // gives one.
    if (text.isNull() || style < 0 || style >= int(TextStyles.size()))
        return std::nullopt;
    const TextStyle& chosen = TextStyles[style];
    MultiAlertParagraph paragraph;
    paragraph.text = text;
    // Starts from the application font, so the family is the application's; only size and weight
    // come from the table.
    QFont font = QApplication::font();
    font.setPointSizeF(chosen.pointSize);
    font.setBold(chosen.bold);
    paragraph.character.setFont(font);
    paragraph.character.setForeground(colourOf(chosen.colour));
    paragraph.block.setAlignment(chosen.alignment);
    paragraph.block.setTopMargin(chosen.spaceBefore);
    // Both must hold: style 3 without autoIntent gets no indent, and style 1 gets none even with
    // it.
    if (autoIntent && chosen.indentable)
        paragraph.block.setTextIndent(FirstLineIndent);
    return paragraph;
}

void MultiAlertWindow::jyWindowShouldReloadThemes()
{
    QVBaseTradeWindow::jyWindowShouldReloadThemes();
    upThemes();
}

void MultiAlertWindow::upThemes()
{
    upWindowThemes();
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // Null panels from a layout without them are skipped.
    for (QVBaseTradeView* panel : {m_upView.data(), m_downView.data()}) {
        if (panel)
            panel->setJyBackgroundColor(skin.window_contentView_BgColor());
    }
    WidgetPalette::setColor(m_textView, {QPalette::Base}, skin.textField_BgColor());
    for (WTButton* button : {m_yesBtn.data(), m_noBtn.data(), m_midBtn.data()})
        themeButton(button, skin);
    WidgetPalette::setColor(m_checkBtn, {QPalette::WindowText, QPalette::ButtonText}, skin.button_TextColor());
}

#include "Trade/GUI_Layer/WindowController/MultiAlert/MultiAlertWindow.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/WindowController/MultiAlert/MultiAlertWindowLayout.h"
#include "Trade/InteractionDialog.h"
#include "Trade/TradeAndQuotaMutual.h"

#include "FakeTradeWebPage.h"
#include "RecordingTradeDelegate.h"
#include "RecordingTradeView.h"
#include "RecordingTradeWindow.h"
#include "ScopedTradeSkin.h"
#include "UrlOpenerCapture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

using namespace Qt::StringLiterals;

namespace alerttest {

using Alert = ::MultiAlertWindow;
using Dialog = ::InteractionDialog;

struct Texts
{
    QString yes;
    QString no;
    QString check;
};

// The suite takes the window's name; the window itself is ::MultiAlertWindow (Alert) here.
class MultiAlertWindow : public ::testing::Test
{
protected:
    MultiAlertWindow() { parent.showWindow(); }

    std::unique_ptr<Alert> make(const QString& layout, bool noEngine = false)
    {
        Alert::Collaborators collaborators;
        collaborators.center = &center;
        collaborators.pages = FakeTradeWebPage::factory(&page, noEngine);
        collaborators.bridge = &bridge;
        return std::make_unique<Alert>(layout, collaborators);
    }

    QWidget* show(quint64 style, const QString& title, const QString& message, const Texts& texts)
    {
        return alert->showAlertToWindow(parent.window(), style, title, message, texts.yes, texts.no, texts.check,
                                        [this](qint64 code) { answers.append(code); });
    }
    QWidget* show(quint64 style, const QString& title = u"标题"_s, const QString& message = u"内容"_s)
    {
        return show(style, title, message, Texts{});
    }

    static bool shown(const QWidget* widget) { return widget && !widget->isHidden(); }

    // The text view's paragraphs that hold text.
    QList<QTextBlock> paragraphs() const
    {
        QList<QTextBlock> blocks;
        for (QTextBlock block = alert->textView()->document()->begin(); block.isValid(); block = block.next()) {
            if (!block.text().isEmpty())
                blocks.append(block);
        }
        return blocks;
    }

    ScopedTradeSkin skin{1};
    NotificationCenter center;
    TradeAndQuotaMutual bridge{TradeAndQuotaMutual::Collaborators{.center = &center}};
    RecordingTradeWindow parent{&center};
    UrlOpenerCapture browser;
    FakeTradeWebPage* page = nullptr;
    QList<qint64> answers;
    std::unique_ptr<Alert> alert = make(MultiAlertWindowLayout::Normal);
};

TEST_F(MultiAlertWindow, StyleZeroShowsTheMiddleButtonAndTheTemplatePageWithScriptsOff)
{
    QWidget* window = show(0, u"风险提示"_s, u"请确认"_s);

    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), parent.window());
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(shown(alert->midBtn()));
    EXPECT_EQ(alert->midBtn()->text(), u"确定"_s);
    EXPECT_FALSE(shown(alert->yesBtn()));
    EXPECT_FALSE(shown(alert->noBtn()));
    EXPECT_FALSE(shown(alert->checkBtn()));
    EXPECT_TRUE(shown(alert->webView()));
    EXPECT_FALSE(shown(alert->textViewScrollView()));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->loads.size(), 1);
    EXPECT_EQ(page->loads[0].html,
              u"<html><head><style type=\"text/css\">h3 {text-align:center}</style></head><body><h3>风险提示</h3>"
              "<p>请确认</p></body></html>"_s);
    EXPECT_TRUE(page->loads[0].url.isEmpty()) << "no base";
    EXPECT_FALSE(page->loads[0].javaScriptEnabled);

    EXPECT_TRUE(alert->answerOpenAlert(Alert::ReturnYes));
    EXPECT_EQ(answers, QList<qint64>{Alert::ReturnYes});
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(alert->isAlertOpen());
    EXPECT_FALSE(alert->answerOpenAlert(Alert::ReturnYes)) << "nothing open";

    show(0, u"t"_s, u"m"_s, Texts{u"我知道了"_s, u"不"_s, QString()});
    EXPECT_EQ(alert->midBtn()->text(), u"我知道了"_s);
}

TEST_F(MultiAlertWindow, LineBreaksOfTheMessageBecomeHtmlBreaks)
{
    show(0, u"t"_s, u"a||b\\nc\nd"_s);

    ASSERT_EQ(page->loads.size(), 1);
    EXPECT_TRUE(page->loads[0].html.contains(u"<p>a</br>b</br>c</br>d</p>"_s)) << page->loads[0].html.toStdString();
}

TEST_F(MultiAlertWindow, YesAndNoTakeDefaultTitlesAndAnswerTheirCodes)
{
    for (const QString& missing : {QString(), u""_s, u"NULL"_s, u"NUL"_s}) {
        for (const qint64 code : {Alert::ReturnYes, Alert::ReturnNo}) {
            answers.clear();
            show(Dialog::StyleYesNo, u"t"_s, u"m"_s, Texts{missing, missing, missing});
            EXPECT_EQ(alert->yesBtn()->text(), u"确定"_s);
            EXPECT_EQ(alert->noBtn()->text(), u"取消"_s);
            EXPECT_TRUE(shown(alert->yesBtn()) && shown(alert->noBtn()));
            EXPECT_FALSE(shown(alert->midBtn()));
            EXPECT_TRUE(alert->answerOpenAlert(code));
            EXPECT_EQ(answers, QList<qint64>{code}) << missing.toStdString();
        }
    }
}

TEST_F(MultiAlertWindow, TheCheckBoxDisablesTheButtonItGatesWhileChecked)
{
    struct Case
    {
        quint64 style;
        WTButton* (Alert::*gated)() const;
    };
    const Case cases[] = {
        {Dialog::StyleCheckBox | Dialog::StyleCheckGatesYes, &Alert::midBtn},
        {Dialog::StyleYesNo | Dialog::StyleCheckBox | Dialog::StyleCheckGatesYes, &Alert::yesBtn},
        {Dialog::StyleYesNo | Dialog::StyleCheckBox | Dialog::StyleCheckGatesNo, &Alert::noBtn},
        {Dialog::StyleCheckBox | Dialog::StyleCheckGatesYes | Dialog::StyleCheckGatesNo, &Alert::midBtn},
    };
    for (const Case& c : cases) {
        show(c.style);
        WTButton* gated = (alert.get()->*c.gated)();
        ASSERT_TRUE(shown(alert->checkBtn()));
        ASSERT_FALSE(alert->checkBtn()->isChecked());
        EXPECT_TRUE(gated->isEnabled()) << c.style;
        alert->checkBtn()->click();
        EXPECT_FALSE(gated->isEnabled()) << c.style;
        alert->checkBtn()->click();
        EXPECT_TRUE(gated->isEnabled()) << c.style;
        alert->answerOpenAlert(Alert::ReturnClosed);
    }
}

TEST_F(MultiAlertWindow, ACheckedBoxGatesTheNextAlertAtOnceAndAnUngatedButtonIsEnabledAgain)
{
    show(Dialog::StyleCheckBox | Dialog::StyleCheckGatesYes);
    alert->checkBtn()->click();
    EXPECT_FALSE(alert->answerOpenAlert(Alert::ReturnYes)) << "the middle button is disabled";
    alert->answerOpenAlert(Alert::ReturnClosed);

    show(Dialog::StyleCheckBox | Dialog::StyleCheckGatesYes);
    EXPECT_TRUE(alert->checkBtn()->isChecked()) << "the state the user left";
    EXPECT_FALSE(alert->midBtn()->isEnabled());
    alert->answerOpenAlert(Alert::ReturnClosed);

    show(0);
    EXPECT_TRUE(alert->midBtn()->isEnabled()) << "no check box frees it now";
    EXPECT_TRUE(alert->answerOpenAlert(Alert::ReturnYes));
}

TEST_F(MultiAlertWindow, TheCheckBoxTakesAUsableTitleOnly)
{
    show(Dialog::StyleCheckBox, u"t"_s, u"m"_s, Texts{QString(), QString(), u"我已阅读"_s});
    EXPECT_EQ(alert->checkBtn()->text(), u"我已阅读"_s);
    alert->answerOpenAlert(Alert::ReturnClosed);
    show(Dialog::StyleCheckBox, u"t"_s, u"m"_s, Texts{QString(), QString(), u"NULL"_s});
    EXPECT_EQ(alert->checkBtn()->text(), u"我已阅读"_s);
}

TEST_F(MultiAlertWindow, AWholeHtmlMessageLoadsUnchangedAndLeavesStyleExactly32)
{
    const QString html = u"<html><body><p>告知书</p></body></html>"_s;
    show(Dialog::StyleCheckBox | Dialog::StyleCheckGatesYes, u"t"_s, html);

    ASSERT_EQ(page->loads.size(), 1);
    EXPECT_EQ(page->loads[0].html, html);
    EXPECT_FALSE(page->loads[0].javaScriptEnabled);
    EXPECT_EQ(alert->style(), Dialog::StyleWholeHtml);
    alert->checkBtn()->click();
    EXPECT_TRUE(alert->midBtn()->isEnabled()) << "the box gates nothing any more";

    alert->answerOpenAlert(Alert::ReturnClosed);
    show(Dialog::StyleWholeHtml, u"t"_s, u"<p>片段</p>"_s);
    EXPECT_EQ(page->loads.last().html, u"<p>片段</p>"_s) << "bit 32 shows the message as it is";
}

TEST_F(MultiAlertWindow, AWholeHtmlMessageFreesTheButtonALeftCheckedBoxHeld)
{
    show(Dialog::StyleCheckBox | Dialog::StyleCheckGatesYes);
    alert->checkBtn()->click();
    alert->answerOpenAlert(Alert::ReturnClosed);

    show(Dialog::StyleCheckBox | Dialog::StyleCheckGatesYes, u"t"_s, u"<html><body>告知书</body></html>"_s);

    EXPECT_EQ(alert->style(), Dialog::StyleWholeHtml);
    EXPECT_TRUE(alert->checkBtn()->isChecked());
    EXPECT_TRUE(alert->answerOpenAlert(Alert::ReturnYes)) << "the middle button answers";
    EXPECT_EQ(answers, (QList<qint64>{Alert::ReturnClosed, Alert::ReturnYes}));
}

TEST_F(MultiAlertWindow, AnAddressLoadsOnlyWhenItIsAWebOneAndOtherTextShowsAsText)
{
    struct Case
    {
        QString message;
        bool loads;
    };
    const Case cases[] = {
        {u"https://broker.qovan.example/risk?id=1"_s, true},
        {u"http://broker.qovan.example/"_s, true},
        {u"file:///etc/passwd"_s, false},
        {u"javascript:alert(1)"_s, false},
        {u"qovan://open"_s, false},
        {u"请先完成风险测评"_s, false},
    };
    for (const Case& c : cases) {
        const qsizetype before = page ? page->loads.size() : 0;
        show(Dialog::StyleUrl, u"标题"_s, c.message);
        const qsizetype after = page ? page->loads.size() : 0;
        EXPECT_EQ(after - before, c.loads ? 1 : 0) << c.message.toStdString();
        EXPECT_EQ(shown(alert->webView()), c.loads) << c.message.toStdString();
        EXPECT_EQ(shown(alert->textViewScrollView()), !c.loads) << c.message.toStdString();
        if (c.loads) {
            EXPECT_EQ(page->loads.last().url, QUrl(c.message));
            EXPECT_TRUE(page->loads.last().html.isEmpty()) << "the title is not shown";
            EXPECT_TRUE(page->loads.last().javaScriptEnabled);
        } else {
            EXPECT_TRUE(alert->textView()->toPlainText().contains(c.message)) << c.message.toStdString();
        }
        alert->answerOpenAlert(Alert::ReturnClosed);
    }
}

TEST_F(MultiAlertWindow, TextModeMakesTitleAndBodyParagraphsWithoutTheWebModule)
{
    show(Dialog::StyleText, u"提示"_s, u"a||\tb c\r\nNULL"_s);

    EXPECT_EQ(page, nullptr) << "text never asks for a web page";
    EXPECT_TRUE(shown(alert->textViewScrollView()));
    EXPECT_FALSE(shown(alert->webView()));
    const QList<QTextBlock> blocks = paragraphs();
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0].text(), u"提示"_s);
    EXPECT_EQ(blocks[0].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(blocks[0].charFormat().font().bold());
    EXPECT_EQ(blocks[1].text(), u"a"_s);
    EXPECT_EQ(blocks[1].blockFormat().textIndent(), 0);
    EXPECT_EQ(blocks[1].blockFormat().topMargin(), 20);
    EXPECT_EQ(blocks[2].text(), u"bc"_s);
    EXPECT_EQ(blocks[2].blockFormat().textIndent(), 26);
    EXPECT_EQ(alert->textView()->textInteractionFlags(), Qt::NoTextInteraction);

    alert->answerOpenAlert(Alert::ReturnClosed);
    show(Dialog::StyleText | Dialog::StyleUrl, u"新"_s, u"https://broker.qovan.example/"_s);
    EXPECT_EQ(paragraphs().size(), 2) << "128 wins over 64, and each show replaces the text";
}

TEST_F(MultiAlertWindow, AMessageAsLongAsItsReplyIsCutWithAnEllipsisAndTheWindowStaysOnTheScreen)
{
    ASSERT_NE(show(Dialog::StyleText, u"提示"_s, QString(1 << 20, u'x')), nullptr);

    const QList<QTextBlock> blocks = paragraphs();
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[1].text().size(), 10000);
    EXPECT_TRUE(blocks[1].text().endsWith(QChar(0x2026)));
    const QRect screen = alert->window()->screen()->availableGeometry();
    EXPECT_LE(alert->window()->frameGeometry().height(), screen.height());
}

TEST_F(MultiAlertWindow, TextStylesSetFontColourAndParagraph)
{
    JYThemesManage::shareInstance().setJyThemes(2);
    const QColor skinText = JYThemesManage::shareInstance().textField_TextColor();
    const QColor blue(0, 0, 255);
    const QColor grey = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
    struct Case
    {
        int style;
        qreal pointSize;
        bool bold;
        QColor colour;
        Qt::Alignment alignment;
        qreal spaceBefore;
        qreal indent;
    };
    const Case cases[] = {
        {0, 16, true, skinText, Qt::AlignHCenter, 0, 0},  {1, 36, false, blue, Qt::AlignHCenter, 20, 0},
        {2, 16, false, blue, Qt::AlignHCenter, 20, 0},    {3, 13, false, skinText, Qt::AlignLeft, 20, 26},
        {4, 13, false, grey, Qt::AlignHCenter, 20, 0},    {5, 13, false, grey, Qt::AlignLeft, 20, 26},
    };
    for (const Case& c : cases) {
        const auto styled = Alert::makeAttributedStringByString(u"x"_s, c.style, true);
        ASSERT_TRUE(styled) << c.style;
        EXPECT_EQ(styled->character.font().pointSizeF(), c.pointSize) << c.style;
        EXPECT_EQ(styled->character.font().bold(), c.bold) << c.style;
        EXPECT_EQ(styled->character.foreground().color(), c.colour) << c.style;
        EXPECT_EQ(styled->block.alignment(), c.alignment) << c.style;
        EXPECT_EQ(styled->block.topMargin(), c.spaceBefore) << c.style;
        EXPECT_EQ(styled->block.textIndent(), c.indent) << c.style;
        EXPECT_EQ(Alert::makeAttributedStringByString(u"x"_s, c.style, false)->block.textIndent(), 0);
    }
    EXPECT_FALSE(Alert::makeAttributedStringByString(u"x"_s, 6, false));
    EXPECT_FALSE(Alert::makeAttributedStringByString(QString(), 0, false));
}

TEST_F(MultiAlertWindow, TheLargeLayoutIsASecondInstanceReusedForTheNextLargeAlert)
{
    std::unique_ptr<Alert> large = make(MultiAlertWindowLayout::Large);
    QWidget* normalWindow = show(0);
    alert->answerOpenAlert(Alert::ReturnYes);

    QWidget* first = large->showAlertToWindow(parent.window(), 0, u"a"_s, u"1"_s, {}, {}, {}, {});
    FakeTradeWebPage* largePage = page;
    ASSERT_TRUE(large->answerOpenAlert(Alert::ReturnYes));
    QWidget* second = large->showAlertToWindow(parent.window(), Dialog::StyleYesNo, u"b"_s, u"2"_s, {}, {}, {}, {});

    EXPECT_NE(first, normalWindow);
    EXPECT_EQ(first, second);
    EXPECT_GT(first->width(), normalWindow->width());
    EXPECT_GT(first->height(), normalWindow->height());
    EXPECT_EQ(page, largePage) << "one web page per instance";
    ASSERT_EQ(largePage->loads.size(), 2);
    EXPECT_TRUE(largePage->loads[1].html.contains(u"<h3>b</h3>"_s));
    EXPECT_TRUE(shown(large->noBtn()));
}

TEST_F(MultiAlertWindow, ClosingTheWindowAnswersNeitherCode)
{
    const std::function<void()> closers[] = {
        [this] { alert->window()->close(); },
        [this] { center.post(QString(AppNotification::wtlogin_out)); },
        [this] { center.post(QString(AppNotification::ShouldCloseWindowWhenESCKeyDownNotification)); },
        [this] { EXPECT_TRUE(alert->answerOpenAlert(Alert::ReturnClosed)); },
    };
    for (const auto& closeIt : closers) {
        answers.clear();
        QWidget* window = show(Dialog::StyleYesNo);
        closeIt();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(answers, QList<qint64>{Alert::ReturnClosed});
        EXPECT_FALSE(alert->isAlertOpen());
    }
}

TEST_F(MultiAlertWindow, ANewAlertEndsTheOpenOneFirst)
{
    show(Dialog::StyleYesNo);
    show(0);
    EXPECT_EQ(answers, QList<qint64>{Alert::ReturnClosed});
    EXPECT_TRUE(alert->isAlertOpen());
    EXPECT_TRUE(alert->answerOpenAlert(Alert::ReturnYes));
    EXPECT_EQ(answers, (QList<qint64>{Alert::ReturnClosed, Alert::ReturnYes}));
}

TEST_F(MultiAlertWindow, NewWindowsOfThePageGoToTheBrowserOnlyForWebAddresses)
{
    show(0);
    ASSERT_NE(page, nullptr);
    for (const QString& address :
         {u"https://broker.qovan.example/a"_s, u"file:///etc/passwd"_s, u"javascript:alert(1)"_s, u"qovan://x"_s,
          u"http://broker.qovan.example/b"_s, u"mailto:a@qovan.example"_s})
        page->fireNewWindow(QUrl(address));

    EXPECT_EQ(browser.urls(),
              (QList<QUrl>{QUrl(u"https://broker.qovan.example/a"_s), QUrl(u"http://broker.qovan.example/b"_s)}));
    EXPECT_TRUE(alert->isAlertOpen()) << "the alert stays";
}

TEST_F(MultiAlertWindow, WithoutAWebEngineAnHtmlAlertStillAnswers)
{
    alert = make(MultiAlertWindowLayout::Normal, true);
    for (const qint64 code : {Alert::ReturnYes, Alert::ReturnNo}) {
        answers.clear();
        show(Dialog::StyleYesNo, u"t"_s, u"<html>x</html>"_s);
        EXPECT_EQ(alert->webPage(), nullptr);
        EXPECT_TRUE(shown(alert->yesBtn()) && shown(alert->noBtn()));
        EXPECT_TRUE(alert->answerOpenAlert(code));
        EXPECT_EQ(answers, QList<qint64>{code});
    }
}

TEST_F(MultiAlertWindow, WithoutAParentTheMainWindowHoldsTheAlert)
{
    RecordingTradeDelegate mainWindow(parent.window());
    bridge.setDelegate(&mainWindow);

    QWidget* window = alert->showAlertToWindow(nullptr, 0, u"t"_s, u"m"_s, {}, {}, {}, {});

    EXPECT_EQ(window->parentWidget(), parent.window());
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);
}

TEST_F(MultiAlertWindow, AParentThatGoesEndsTheAlertAndLeavesTheWindowToTheNextOne)
{
    auto other = std::make_unique<QWidget>();
    other->show();
    QWidget* window = alert->showAlertToWindow(other.get(), Dialog::StyleYesNo, u"t"_s, u"m"_s, {}, {}, {},
                                               [this](qint64 code) { answers.append(code); });
    other.reset();

    EXPECT_EQ(answers, QList<qint64>{Alert::ReturnClosed});
    ASSERT_EQ(alert->window(), window) << "the window outlives its former parent";
    EXPECT_EQ(show(0), window);
    EXPECT_TRUE(alert->answerOpenAlert(Alert::ReturnYes));
}

TEST_F(MultiAlertWindow, TheSkinColoursTheBarPanelsButtonsAndTextAndFollowsItsChanges)
{
    for (const qint64 skinId : {1, 2}) {
        JYThemesManage::shareInstance().setJyThemes(skinId);
        center.post(QString(AppNotification::JYNotification_UserReloadThemes));
        show(0);
        const JYThemesManage& theme = JYThemesManage::shareInstance();
        EXPECT_EQ(alert->jyWindow()->titleBarColor(), theme.window_Titlebar_BgColor()) << skinId;
        EXPECT_EQ(alert->jyWindow()->titleColor(), theme.window_Titlebar_TextColor()) << skinId;
        EXPECT_EQ(alert->jyContentView()->jyBackgroundColor(), theme.window_contentView_BgColor()) << skinId;
        for (const QString& panel : {u"upView"_s, u"downView"_s}) {
            const auto* view = alert->window()->findChild<QVBaseTradeView*>(panel);
            ASSERT_NE(view, nullptr) << panel.toStdString();
            EXPECT_EQ(view->jyBackgroundColor(), theme.window_contentView_BgColor()) << panel.toStdString();
        }
        EXPECT_EQ(alert->textView()->palette().color(QPalette::Base), theme.textField_BgColor()) << skinId;
        EXPECT_EQ(alert->checkBtn()->palette().color(QPalette::WindowText), theme.button_TextColor()) << skinId;
        for (WTButton* button : {alert->yesBtn(), alert->noBtn(), alert->midBtn()}) {
            EXPECT_EQ(button->titleColor(), theme.button_TextColor()) << skinId;
            EXPECT_EQ(button->highlightTitleColor(), theme.button_HighlightTextColor()) << skinId;
            EXPECT_EQ(button->backgroundColor(), theme.button_ToolMenuSelected_BgColor()) << skinId;
            EXPECT_EQ(button->highlightBackgroundColor(), theme.button_ToolMenuSelected_BgColor()) << skinId;
            EXPECT_TRUE(button->allBorder());
            EXPECT_EQ(button->borderColor(), theme.broder_Color()) << skinId;
            EXPECT_EQ(button->cornerRadius(), 3);
        }
        alert->answerOpenAlert(Alert::ReturnClosed);
    }
}

} // namespace alerttest

/*
 * Tests the composite login input, where a QVCustomTextField box adopts a quota text field, lays
 * it out next to a clear button, restyles it, and reacts to focus and edits posted on a shared
 * NotificationCenter. LoginBox puts the box and a second QLineEdit in one shown, active window,
 * hands the parentless field to the box, and only then calls addNotifications, with every widget
 * using the same centre. Further tests check the ControlTextNotifier on a plain QLineEdit and the
 * quota field's own begin and end posts.
 */
#include "GUI_Layer/AppKit/NSQuotaSecureTextField.h"
#include "GUI_Layer/AppKit/QVCustomTextField.h"
#include "GUI_Layer/AppKit/QVQuotaTextField.h"
#include "Platform/ControlTextNotifier.h"
#include "Platform/NotificationCenter.h"

#include "NotificationSpy.h"
#include "WidgetPixels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QString Placeholder = QStringLiteral("Account");

QIcon solidIcon(const QColor& color)
{
    QPixmap pixmap(15, 15);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// A login-like window: a box holding a QVQuotaTextField, and a second input to
// move the focus to.
struct LoginBox
{
    // Declared first, so it is built before every widget that keeps its address and destroyed
    // after them.
    NotificationCenter center;
    QWidget window;
    QVCustomTextField* box = new QVCustomTextField(&window, &center);
    // Created without a parent. setTextField re-parents it into the box, as the layout test
    // expects.
    QVQuotaTextField* field = new QVQuotaTextField(nullptr, &center);
    QLineEdit* other = new QLineEdit(&window);

    explicit LoginBox(const QString& placeholder = Placeholder)
    {
        window.resize(320, 120);
        box->setGeometry(10, 10, 280, 44);
        other->setGeometry(10, 70, 100, 24);
        box->setBackgroundColor(QColor(30, 40, 50));
        box->setAllBorder(true);
        box->setBorderWidth(2);
        box->setBorderColor(QVCustomTextField::IdleBorderColor);
        field->setPlaceholderText(placeholder);
        box->setTextField(field);
        box->setRightPositionBtnImg(solidIcon(Qt::gray));
        box->setRightPositionBtnAlternateImg(solidIcon(Qt::white));
        box->addNotifications();
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Focus events only reach widgets in the active window, so the fixture waits until the
        // window is active before any test sets focus.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QPushButton* clearButton() const { return box->rightPositionImgBtn(); }
    // Samples the middle of the top row, where the 2-pixel border is painted.
    QColor borderPixel() { return pixelAt(snapshot(*box), box->width() / 2, 0); }
};

} // namespace

// In the 280x44 box the input gets (42, 12, 223, 20). The 15x15 clear button sits at (247, 15),
// which centres it vertically since 15 + 15 + 14 = 44. The input loses its frame and gets the bold
// 16-pixel font and the input text colour, and the clear button starts hidden while the input is
// empty.
TEST(QVCustomTextField, InputTakesTheLayoutAndLook)
{
    LoginBox login;

    EXPECT_EQ(login.field->parentWidget(), login.box);
    EXPECT_EQ(login.field->geometry(), QRect(42, 12, 223, 20));
    EXPECT_EQ(login.clearButton()->geometry(), QRect(247, 15, 15, 15));
    EXPECT_FALSE(login.field->hasFrame());
    EXPECT_EQ(login.field->palette().color(QPalette::Text), QVCustomTextField::InputTextColor);
    EXPECT_TRUE(login.field->font().bold());
    EXPECT_EQ(login.field->font().pixelSize(), 16);
    EXPECT_EQ(login.box->attributedString(), Placeholder);
    EXPECT_TRUE(login.clearButton()->isHidden());
}

// The first character shows the clear button and removes the placeholder. Deleting the last
// character hides the button and restores the placeholder in PlaceholderColor, while focus stays
// in the input.
TEST(QVCustomTextField, FirstCharacterShowsTheClearButtonLastOneHidesIt)
{
    LoginBox login;
    login.field->setFocus();

    QTest::keyClick(login.field, Qt::Key_A);
    EXPECT_FALSE(login.clearButton()->isHidden());
    EXPECT_TRUE(login.field->placeholderText().isEmpty());

    QTest::keyClick(login.field, Qt::Key_Backspace);
    EXPECT_TRUE(login.clearButton()->isHidden());
    EXPECT_EQ(login.field->placeholderText(), Placeholder);
    EXPECT_EQ(login.field->palette().color(QPalette::PlaceholderText), QVCustomTextField::PlaceholderColor);
    EXPECT_TRUE(login.field->hasFocus());
}

// Clicking the clear button empties the input, hides the button and restores the placeholder.
// Focus returns to or stays in the input.
TEST(QVCustomTextField, ClearButtonEmptiesTheInputAndKeepsTheFocus)
{
    LoginBox login;
    login.field->setFocus();
    QTest::keyClicks(login.field, QStringLiteral("8801"));
    ASSERT_FALSE(login.clearButton()->isHidden());

    QTest::mouseClick(login.clearButton(), Qt::LeftButton);

    EXPECT_TRUE(login.field->text().isEmpty());
    EXPECT_TRUE(login.clearButton()->isHidden());
    EXPECT_EQ(login.field->placeholderText(), Placeholder);
    EXPECT_TRUE(login.field->hasFocus());
}

// Focus alone switches the border to FocusBorderColor, both in the getter and in painted pixels.
// When focus moves away, the border goes back to idle and the clear button hides even though "ab"
// is still typed. Tabbing back shows the button again, because text is present.
TEST(QVCustomTextField, FocusColoursTheBorderBeforeAnyKey)
{
    LoginBox login;
    EXPECT_EQ(login.borderPixel(), QVCustomTextField::IdleBorderColor);

    login.field->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(login.box->borderColor(), QVCustomTextField::FocusBorderColor);
    EXPECT_EQ(login.borderPixel(), QVCustomTextField::FocusBorderColor);

    QTest::keyClicks(login.field, QStringLiteral("ab"));
    login.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(login.box->borderColor(), QVCustomTextField::IdleBorderColor);
    EXPECT_EQ(login.borderPixel(), QVCustomTextField::IdleBorderColor);
    EXPECT_TRUE(login.clearButton()->isHidden()) << "hidden even with text";

    login.field->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(login.clearButton()->isHidden());
}

// A second quota field posts on the same centre, but the box's border ignores that field's focus.
TEST(QVCustomTextField, FocusOfOtherFieldsIsIgnored)
{
    LoginBox login;
    auto* stranger = new QVQuotaTextField(&login.window, &login.center);
    stranger->setGeometry(150, 70, 100, 24);
    stranger->show();

    stranger->setFocus(Qt::MouseFocusReason);

    EXPECT_EQ(login.box->borderColor(), QVCustomTextField::IdleBorderColor);
}

// Without a placeholder, the box keeps no styled placeholder (an empty optional), and emptying the
// input restores none.
TEST(QVCustomTextField, InputWithoutPlaceholderGetsNoStyledOne)
{
    LoginBox login{QString()};
    login.field->setFocus();

    QTest::keyClick(login.field, Qt::Key_A);
    QTest::keyClick(login.field, Qt::Key_Backspace);

    EXPECT_FALSE(login.box->attributedString().has_value());
    EXPECT_TRUE(login.field->placeholderText().isEmpty());
}

// Replacing the input adopts the secure field, which shows password echo. Passing nullptr later
// keeps the current input.
TEST(QVCustomTextField, SecondInputReplacesTheFirst)
{
    LoginBox login;
    QPointer<QVQuotaTextField> first = login.field;
    auto* second = new NSQuotaSecureTextField(nullptr, &login.center);

    login.box->setTextField(second);
    // Flushes deferred deletions, so the replaced input is already gone when the QPointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(login.box->textField(), second);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(second->echoMode(), QLineEdit::Password);
    login.box->setTextField(nullptr);
    EXPECT_EQ(login.box->textField(), second);
}

// Setting the same pixmap twice reuses the first label. Its 16x18 geometry is centred vertically
// in the 44-high box: (44 - 18) / 2 = 13.
TEST(QVCustomTextField, SameIconDoesNotRemakeTheIconView)
{
    QVCustomTextField box;
    box.resize(280, 44);
    QPixmap icon(16, 18);
    icon.fill(Qt::red);

    box.setLeftPositionImg(icon);
    QLabel* view = box.leftImgView();
    box.setLeftPositionImg(icon);

    EXPECT_EQ(box.leftImgView(), view);
    EXPECT_EQ(view->geometry(), QRect(18, 13, 16, 18));
}

// Once installed on a plain QLineEdit, the notifier ignores setText from code. Typing "xy" and
// pressing Return posts one begin, one change per key and one end, with the line edit as the
// object.
TEST(ControlTextNotifier, UserEditsPostBeginChangeAndEnd)
{
    LoginBox login;
    NotificationSpy spy(login.center, {ControlTextNotifier::DidChange, ControlTextNotifier::DidBeginEditing,
                                       ControlTextNotifier::DidEndEditing});
    auto* plain = new QLineEdit(&login.window);
    ControlTextNotifier::install(plain, &login.center);
    plain->show();
    plain->setFocus(Qt::MouseFocusReason);

    plain->setText(QStringLiteral("set by the program"));
    EXPECT_TRUE(spy.names().isEmpty());

    QTest::keyClicks(plain, QStringLiteral("xy"));
    QTest::keyClick(plain, Qt::Key_Return);

    EXPECT_EQ(spy.names(), (QStringList{ControlTextNotifier::DidBeginEditing, ControlTextNotifier::DidChange,
                                        ControlTextNotifier::DidChange, ControlTextNotifier::DidEndEditing}));
    EXPECT_EQ(spy.lastObject(ControlTextNotifier::DidChange).value<QObject*>(), plain);
}

// The quota field posts begin when it gains focus and end when it loses it, with itself as the
// object.
TEST(QVQuotaTextField, FocusInAndOutPostBeginAndEnd)
{
    LoginBox login;
    NotificationSpy spy(login.center, {ControlTextNotifier::DidBeginEditing, ControlTextNotifier::DidEndEditing});

    login.field->setFocus(Qt::MouseFocusReason);
    login.other->setFocus(Qt::TabFocusReason);

    EXPECT_EQ(spy.names(), (QStringList{ControlTextNotifier::DidBeginEditing, ControlTextNotifier::DidEndEditing}));
    EXPECT_EQ(spy.lastObject(ControlTextNotifier::DidEndEditing).value<QObject*>(), login.field);
}

/*
 * Tests the user notification window and its three content controllers over a NoticeFixture that
 * provides the notification manager, URL opener, endpoints, custom info, HTTP client, fake server,
 * timers and defaults. The window controller picks a content view by identifier, gives the window
 * its title and fixed size, and NoticeWindow shows an entity so that button clicks can close the
 * window. The update and survey tests check which addresses reach f.opened and what ends up in the
 * defaults. The new-feature tests check the dot layout, stepping with the arrows, and background
 * picture loading, including failures and timeouts.
 */
#include "LogCapture.h"
#include "NoticeFixture.h"

#include "GUI_Layer/WindowController/UserNotificationWindowController.h"
#include "GUI_Layer/WindowController/UserSurveyViewController.h"
#include "GUI_Layer/WindowController/VersionNewFeaturesViewController.h"
#include "GUI_Layer/WindowController/VersionUpdateViewController.h"
#include "Platform/FrameConversion.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>

using namespace std::chrono_literals;

namespace {

// Sets only the text array and the optional modification stamp; mtime stays empty unless given.
UserNotifyEntity entityWithTexts(const QStringList& texts, const std::optional<QString>& mtime = std::nullopt)
{
    UserNotifyEntity entity;
    entity.setTextArray(texts);
    entity.setMtime(mtime);
    return entity;
}

// Sets only the image array, leaving texts and mtime unset.
UserNotifyEntity entityWithImages(const QStringList& images)
{
    UserNotifyEntity entity;
    entity.setImageArray(images);
    return entity;
}

// Encodes a 4×4 single-colour image as PNG bytes for the fake server, so a test can tell which
// picture is shown from its colour.
QByteArray png(const QColor& colour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Reads the top-left pixel of the label's current pixmap.
QColor shownColour(const QLabel* view)
{
    return view->pixmap().toImage().pixelColor(0, 0);
}

// The character format at a position of the document (the format of the character after it).
QTextCharFormat formatAt(QTextEdit* text, int position)
{
    // QTextCursor::charFormat reads the character before the cursor, hence the +1: for position 0
    // the cursor goes to 1 and reads the first character.
    QTextCursor cursor(text->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// A notice window over the fixture's collaborators, shown with an entity.
struct NoticeWindow
{
    // The view is built with the data first and the window is shown afterwards, so isOpen starts
    // true.
    NoticeWindow(NoticeFixture& f, const UserNotifyEntity& entity, unsigned identifier)
        : controller({f.manager.get(), &f.urls, &f.endpoints, &f.customInfo, &f.http})
    {
        controller.showWindowViewWithData(entity, identifier);
        controller.showWindow();
    }

    // A null window counts as closed.
    bool isOpen() { return controller.window() && controller.window()->isVisible(); }
    // Precondition: the content controller must be a T, since the qobject_cast result is
    // dereferenced without a check.
    template <typename T> T& view() { return *qobject_cast<T*>(controller.contentViewController()); }

    UserNotificationWindowController controller;
};

} // namespace

TEST(UserNotificationWindowController, ShowsTheViewAndTitleOfTheIdentifier)
{
    struct Case
    {
        unsigned identifier;
        const char* title;
        const QMetaObject* view;
    };
    // Identifier 0 is the update view, 1 the survey, 2 new features; 3 gives an empty title and no
    // content controller.
    const Case cases[] = {{0, "更新通知", &VersionUpdateViewController::staticMetaObject},
                          {1, "用户调查", &UserSurveyViewController::staticMetaObject},
                          {2, "新特性", &VersionNewFeaturesViewController::staticMetaObject},
                          {3, "", nullptr}};
    NoticeFixture f;
    // One controller serves every case, so each show replaces the view of the previous one.
    UserNotificationWindowController controller({f.manager.get(), &f.urls, &f.endpoints, &f.customInfo, &f.http});
    for (const Case& c : cases) {
        controller.showWindowViewWithData(entityWithTexts({QStringLiteral("text")}), c.identifier);
        EXPECT_EQ(controller.window()->windowTitle(), QString::fromUtf8(c.title)) << c.identifier;
        // The window keeps WindowSize whatever view it holds.
        EXPECT_EQ(controller.window()->size(), UserNotificationWindowController::WindowSize);
        ViewController* shown = controller.contentViewController();
        EXPECT_EQ(shown ? shown->metaObject() : nullptr, c.view) << c.identifier;
        if (shown) {
            // The content view must be placed inside the controller's own window.
            EXPECT_EQ(shown->view()->window(), controller.window()) << c.identifier;
        }
        // Only the view of the latest show is in the window.
        EXPECT_EQ(controller.contentView()->findChildren<QTextEdit*>().size(), c.identifier < 2 ? 1 : 0);
    }
}

TEST(VersionUpdateViewController, ATitleAndLinesSplitAtDoubleHashes)
{
    struct Case
    {
        const char* name;
        QStringList texts;
        QString shown;
        int titleLength;
    };
    // Only the first text counts, and it is split at ##. The first part is a bold title followed
    // by a blank line, and each later part becomes its own line. For example,
    // "新版本2.1.0##行情更快##修复问题" gives a title of 8 characters, then "\n\n", then two lines each
    // ending in "\n".
    const Case cases[] = {
        {"no ##: the whole text in bold, then an empty line", {"发现新版本"}, "发现新版本\n\n", 5},
        {"a title and two lines", {"新版本2.1.0##行情更快##修复问题", "ignored"}, "新版本2.1.0\n\n行情更快\n修复问题\n", 8},
        {"an empty text shows nothing", {""}, "", 0},
        {"no texts show nothing", {}, "", 0},
    };
    NoticeFixture f;
    for (const Case& c : cases) {
        VersionUpdateViewController controller(entityWithTexts(c.texts), {&f.urls, &f.endpoints, &f.customInfo});
        QTextEdit* text = qobject_cast<QTextEdit*>(controller.view()->findChild<QTextEdit*>());
        ASSERT_EQ(text, controller.textView());
        EXPECT_EQ(text->toPlainText(), c.shown) << c.name;
        EXPECT_EQ(controller.textValue(), c.shown) << c.name;
        // The text is read-only and takes no mouse or keyboard interaction, and its cursor stays
        // at position 0.
        EXPECT_TRUE(text->isReadOnly()) << c.name;
        EXPECT_EQ(text->textInteractionFlags(), Qt::NoTextInteraction) << c.name;
        EXPECT_EQ(text->textCursor().position(), 0) << c.name;
        // Each title character is bold at TitlePointSize; every later character, newlines
        // included, is not bold.
        for (int i = 0; i < c.titleLength; ++i) {
            EXPECT_EQ(formatAt(text, i).fontWeight(), QFont::Bold) << c.name << " at " << i;
            EXPECT_EQ(formatAt(text, i).fontPointSize(), VersionUpdateViewController::TitlePointSize) << c.name;
        }
        for (int i = c.titleLength; i < int(c.shown.size()); ++i)
            EXPECT_NE(formatAt(text, i).fontWeight(), QFont::Bold) << c.name << " at " << i;
    }
}

TEST(VersionUpdateViewController, UpdateOpensTheStorePageAndCloses)
{
    NoticeFixture f;
    NoticeWindow window(f, entityWithTexts({QStringLiteral("v")}), 0);
    // Update opens the endpoints' update address once and closes the window.
    window.view<VersionUpdateViewController>().updateButton()->click();
    EXPECT_EQ(f.opened, QList<QUrl>{QUrl(f.endpoints.updateAddress())});
    EXPECT_FALSE(window.isOpen());

    NoticeWindow later(f, entityWithTexts({QStringLiteral("v")}), 0);
    // Later closes the window without opening anything, so the count stays at the earlier 1.
    later.view<VersionUpdateViewController>().laterButton()->click();
    EXPECT_FALSE(later.isOpen());
    EXPECT_EQ(f.opened.size(), 1);
}

TEST(VersionUpdateViewController, BrokerBuildOpensOnlyAUsableWebUpdateAddress)
{
    struct Case
    {
        const char* name;
        std::optional<QString> updateUrl;
        bool opens;
    };
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"shorter than 7 characters", QStringLiteral("http:/"), false},
        {"7 characters but not a web address", QStringLiteral("ftp://x"), false},
        {"a file", QStringLiteral("file:///etc/passwd"), false},
        {"script", QStringLiteral("javascript:alert(1)"), false},
        {"a web address", QStringLiteral("https://broker.example/update?from=app"), true},
    };
    for (const Case& c : cases) {
        NoticeFixture f;
        // The broker fixture plist is read and written back with UPDATE_URL removed or replaced
        // for each case; the dereference requires the read to succeed.
        QVariantMap values = *PropertyList::readDictionary(fixturePath(QStringLiteral("dingzhi-broker.plist")));
    // A version of its own, so that no saved copy of the fixture stands in for it.
    values.insert(QStringLiteral("VERSION"), QStringLiteral("9.0.0"));
        values.remove(QStringLiteral("UPDATE_URL"));
        if (c.updateUrl)
            values.insert(QStringLiteral("UPDATE_URL"), *c.updateUrl);
        const QString path = f.dir.filePath(QStringLiteral("dingzhi.plist"));
        ASSERT_TRUE(PropertyList::write(values, path));
        // The controller reads the rewritten file through this CustomInfo instead of f.customInfo.
        CustomInfo broker(path);
        UserNotificationWindowController controller({f.manager.get(), &f.urls, &f.endpoints, &broker, &f.http});
        controller.showWindowViewWithData(entityWithTexts({QStringLiteral("v")}), 0);
        controller.showWindow();

        // Called directly rather than through the button.
        qobject_cast<VersionUpdateViewController*>(controller.contentViewController())->updateAPPNowClick();
        EXPECT_EQ(f.opened.size(), c.opens ? 1 : 0) << c.name;
        if (c.opens) {
            EXPECT_EQ(f.opened.value(0), QUrl(*c.updateUrl)) << c.name;
        }
        // The window closes only when the address is opened; a refused address leaves it visible.
        EXPECT_EQ(controller.window()->isVisible(), !c.opens) << c.name;
    }
}

TEST(UserSurveyViewController, ShowsTheFirstTextAndNeedsASecondToOpen)
{
    NoticeFixture f;
    // Identifier 1 with a single text, so no survey address exists.
    NoticeWindow window(f, entityWithTexts({QStringLiteral("请参加调查")}, QStringLiteral("m1")), 1);
    UserSurveyViewController& survey = window.view<UserSurveyViewController>();
    EXPECT_EQ(survey.textView()->toPlainText(), QStringLiteral("请参加调查"));
    EXPECT_TRUE(survey.textView()->isReadOnly());
    EXPECT_EQ(survey.textView()->textInteractionFlags(), Qt::NoTextInteraction);

    // Without a second text the survey button opens nothing and the window stays; Later still
    // closes it.
    survey.surveyButton()->click();
    EXPECT_TRUE(f.opened.isEmpty());
    EXPECT_TRUE(window.isOpen());
    survey.laterButton()->click();
    EXPECT_FALSE(window.isOpen());
}

TEST(UserSurveyViewController, TakingTheSurveyOpensItAndStopsItPopping)
{
    NoticeFixture f;
    // The second text is the survey address on the fixture's server.
    UserNotifyEntity entity = entityWithTexts({QStringLiteral("请参加调查"), f.address("/survey?id=7")}, QStringLiteral("m1"));
    f.manager->setUserSurveyEntity(entity);
    ASSERT_TRUE(f.manager->shouldPopNewSurvey());

    NoticeWindow window(f, entity, 1);
    window.view<UserSurveyViewController>().surveyButton()->click();
    EXPECT_EQ(f.opened, QList<QUrl>{QUrl(f.address("/survey?id=7"))});
    EXPECT_FALSE(window.isOpen());
    // Taking the survey opens the second text, closes the window and sets userSurveyRepeatCount to
    // 3, after which the manager no longer asks to pop the survey.
    EXPECT_EQ(f.defaults.integerForKey(QStringLiteral("userSurveyRepeatCount")), 3);
    EXPECT_FALSE(f.manager->shouldPopNewSurvey());
}

TEST(UserSurveyViewController, AddressesOtherThanWebOnesAreNotOpened)
{
    // A local file, a script, a share address with a token in its query, and a relative path; none
    // of them is a web address.
    const QString addresses[] = {QStringLiteral("file:///home/user/.ssh/id_rsa"),
                                 QStringLiteral("javascript:alert(document.cookie)"),
                                 QStringLiteral("smb://host/share?token=s3cr3t"), QStringLiteral("/survey")};
    for (const QString& address : addresses) {
        NoticeFixture f;
        UserNotifyEntity entity = entityWithTexts({QStringLiteral("调查"), address}, QStringLiteral("m1"));
        f.manager->setUserSurveyEntity(entity);
        ASSERT_TRUE(f.manager->shouldPopNewSurvey());
        LogCapture log;
        NoticeWindow window(f, entity, 1);
        // Each address is refused: nothing opens, the window stays, userSurveyRepeatCount reads 1,
        // and the token never appears in the captured log.
        window.view<UserSurveyViewController>().doSurveyClick();

        EXPECT_TRUE(f.opened.isEmpty()) << address.toStdString();
        EXPECT_TRUE(window.isOpen()) << address.toStdString();
        EXPECT_EQ(f.defaults.integerForKey(QStringLiteral("userSurveyRepeatCount")), 1) << address.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("s3cr3t")));
    }
}

TEST(UserSurveyViewController, StoresItsTimeStampAsTheSurveyDone)
{
    NoticeFixture f;
    // Built without any window, with mtime "m1" and no texts.
    UserSurveyViewController survey(entityWithTexts({}, QStringLiteral("m1")), {f.manager.get(), &f.urls});
    // didSurveyTime takes the entity's mtime, so a later entity with the same mtime no longer
    // pops.
    survey.writeInfoToUserDefault();
    EXPECT_EQ(f.defaults.stringForKey(QStringLiteral("didSurveyTime")), QStringLiteral("m1"));
    f.manager->setUserSurveyEntity(entityWithTexts({}, QStringLiteral("m1")));
    EXPECT_FALSE(f.manager->shouldPopNewSurvey());

    // A view that is not inside a window closes nothing, not even itself.
    survey.view()->show();
    survey.laterClick();
    EXPECT_TRUE(survey.view()->isVisible());
    survey.view()->close();
}

TEST(VersionNewFeaturesViewController, DotsSitCentredAtTheFootOfThePicture)
{
    NoticeFixture f;
    // Each dot is 16×16 with a 5 unit gap, so a row of n dots spans 21n−5 and starts at w/2 minus
    // half of that. For example, with n = 3 and w = 200 the span is 58 and the dots start at x 71,
    // 92 and 113. The frame, at y 3, is converted with FrameConversion::toQt against the picture
    // height h.
    for (qint64 n : {1, 2, 3, 5}) {
        QStringList images;
        for (qint64 i = 0; i < n; ++i)
            images.append(f.address(QStringLiteral("/p%1.png").arg(i)));
        VersionNewFeaturesViewController show(entityWithImages(images), &f.http);
        show.view();
        const QList<QRadioButton*>& dots = show.dots();
        ASSERT_EQ(dots.size(), n);
        const qreal w = show.pictureImgView()->width();
        const qreal h = show.pictureImgView()->height();
        for (qint64 i = 0; i < n; ++i) {
            const QRectF frame(w / 2 - (21.0 * n - 5) / 2 + 21 * i, 3, 16, 16);
            EXPECT_EQ(dots[i]->parentWidget(), show.pictureImgView());
            EXPECT_EQ(QRectF(dots[i]->geometry()), FrameConversion::toQt(frame, h).toRect()) << n << "/" << i;
            // Each dot carries its index in the tag property and is disabled; only the first is
            // checked.
            EXPECT_EQ(dots[i]->property("tag").toLongLong(), i);
            EXPECT_FALSE(dots[i]->isEnabled());
            EXPECT_EQ(dots[i]->isChecked(), i == 0);
        }
        // At the start the left arrow is hidden, and the right arrow is hidden only when there is
        // a single picture.
        EXPECT_TRUE(show.leftBtn()->isHidden());
        EXPECT_EQ(show.rightBtn()->isHidden(), n == 1);
        EXPECT_TRUE(show.pictureImgView()->hasScaledContents());
        // Pending picture requests must finish before the next count is tried.
        ASSERT_TRUE(f.settle());
    }
}

TEST(VersionNewFeaturesViewController, ArrowsStepThroughThePicturesAndTheirDots)
{
    NoticeFixture f;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    QStringList images;
    for (int i = 0; i < 3; ++i) {
        const QString path = QStringLiteral("/p%1.png").arg(i);
        // Each route serves a different colour, so the shown pixel tells which index is on screen.
        f.server.route(path, FakeHttpResponse{200, png(colours[i]), "image/png"});
        images.append(f.address(path));
    }
    VersionNewFeaturesViewController show(entityWithImages(images), &f.http);
    show.view();
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(shownColour(show.pictureImgView()), QColor(Qt::red));

    auto state = [&show] {
        QList<bool> checked;
        for (QRadioButton* dot : show.dots())
            checked.append(dot->isChecked());
        return std::make_tuple(show.currentDisplayImgIndex(), checked, show.leftBtn()->isHidden(),
                               show.rightBtn()->isHidden(), shownColour(show.pictureImgView()));
    };
    // The button click and rightBtnClick each move one step forward. At the last picture a further
    // step keeps index 2 with the right arrow hidden, and back at 0 the left arrow is hidden.
    show.rightBtn()->click();
    EXPECT_EQ(state(), std::make_tuple(qint64(1), QList<bool>{false, true, false}, false, false, QColor(Qt::green)));
    show.rightBtnClick();
    EXPECT_EQ(state(), std::make_tuple(qint64(2), QList<bool>{false, false, true}, false, true, QColor(Qt::blue)));
    show.rightBtnClick();
    EXPECT_EQ(state(), std::make_tuple(qint64(2), QList<bool>{false, false, true}, false, true, QColor(Qt::blue)));
    show.leftBtn()->click();
    show.leftBtnClick();
    EXPECT_EQ(state(), std::make_tuple(qint64(0), QList<bool>{true, false, false}, true, false, QColor(Qt::red)));
    show.leftBtnClick();
    EXPECT_EQ(show.currentDisplayImgIndex(), 0);
    // Called directly, it leaves the shown picture red.
    show.bottomCircularBtnDidClick();
    EXPECT_EQ(shownColour(show.pictureImgView()), QColor(Qt::red));
}

TEST(VersionNewFeaturesViewController, PicturesLoadInTheBackgroundAndFailuresKeepThePlaceholder)
{
    NoticeFixture f;
    f.server.route(QStringLiteral("/good.png"), FakeHttpResponse{200, png(Qt::red), "image/png"});
    // The server answers the broken route with 200 and bytes that do not decode as an image.
    f.server.route(QStringLiteral("/broken.png"), FakeHttpResponse{200, "not a picture", "image/png"});
    // The four addresses are a good one, one with no route, the broken one and a local file; only
    // the good picture replaces the placeholder.
    const QStringList images{f.address("/good.png"), f.address("/missing.png"), f.address("/broken.png"),
                             QStringLiteral("file:///etc/hosts")};
    VersionNewFeaturesViewController show(entityWithImages(images), &f.http);
    show.view();
    // Nothing has arrived while the view loads: every picture is the placeholder.
    const QImage placeholder = VersionNewFeaturesViewController::placeholder().toImage();
    ASSERT_EQ(show.imagesArray().size(), 4);
    for (const QPixmap& picture : show.imagesArray())
        EXPECT_EQ(picture.toImage(), placeholder);
    EXPECT_EQ(show.pictureImgView()->pixmap().toImage(), placeholder);

    ASSERT_TRUE(f.settle());
    // Two transfers succeed, which fits the two routes answered with 200; the undecodable body
    // still leaves its slot on the placeholder.
    EXPECT_EQ(f.http.succeeded(), 2);
    EXPECT_EQ(show.imagesArray()[0].toImage().pixelColor(0, 0), QColor(Qt::red));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(show.imagesArray()[i].toImage(), placeholder) << i;
    // The label switches to the good picture once it arrives.
    EXPECT_EQ(shownColour(show.pictureImgView()), QColor(Qt::red));
}

TEST(VersionNewFeaturesViewController, AnUnansweredPictureTimesOutToThePlaceholder)
{
    NoticeFixture f;
    // Stall mode leaves the request unanswered, so only the timeout can end it.
    f.server.setMode(FakeHttpServer::Mode::Stall);
    VersionNewFeaturesViewController show(entityWithImages({f.address("/slow.png")}), &f.http);
    show.view();
    ASSERT_TRUE(waitFor([&] { return f.server.requestCount() == 1; }));
    // The request has reached the server but has not finished.
    EXPECT_EQ(f.http.finished(), 0);

    // Advancing the fixture timers just past DefaultTransferTimeout fails the transfer, and the
    // placeholder stays.
    f.timers.advance(NetworkHttpClient::DefaultTransferTimeout + 1ms);
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.http.failed(), 1);
    EXPECT_EQ(show.imagesArray().first().toImage(), VersionNewFeaturesViewController::placeholder().toImage());
}

TEST(VersionNewFeaturesViewController, AnEmptyListShowsNothingAndNoArrows)
{
    NoticeFixture f;
    // Both an absent image list and an empty one.
    for (const std::optional<QStringList>& images : {std::optional<QStringList>(), std::optional(QStringList())}) {
        UserNotifyEntity entity;
        entity.setImageArray(images);
        VersionNewFeaturesViewController show(entity, &f.http);
        show.view();
        EXPECT_TRUE(show.leftBtn()->isHidden());
        EXPECT_TRUE(show.rightBtn()->isHidden());
        EXPECT_TRUE(show.dots().isEmpty());
        EXPECT_TRUE(show.pictureImgView()->pixmap().isNull());
        // Arrow steps on an empty list leave both arrows hidden, and no HTTP request is ever made.
        show.rightBtnClick();
        show.leftBtnClick();
        EXPECT_TRUE(show.leftBtn()->isHidden());
        EXPECT_TRUE(show.rightBtn()->isHidden());
        EXPECT_EQ(f.http.requested(), 0);
    }
}

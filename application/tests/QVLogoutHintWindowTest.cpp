/*
 * Checks the logout hint window's look and its two buttons. The fixture writes a property list
 * whose VoteHost points at a local address into a temporary folder and loads it as the hint's
 * endpoints. It also records every URL handed to its opener, so a test can tell an accepting click
 * from a refusing one. Each test builds its own fixture, so no state is shared between them.
 */
#include "GUI_Layer/WindowController/QVLogoutHintWindow.h"

#include "Platform/Endpoints.h"
#include "Platform/FrameConversion.h"
#include "Platform/PropertyList.h"
#include "Platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

namespace {

struct HintFixture
{
    HintFixture()
    {
        // The file lives in the temporary folder, which exists by now because dir is declared
        // before endpoints; the load replaces the placeholder value the member initialiser gave.
        const QString path = dir.filePath(QStringLiteral("endpoints.plist"));
        PropertyList::write(QVariantMap{{QStringLiteral("VoteHost"), QStringLiteral("http://127.0.0.1:18601")}}, path);
        endpoints = Endpoints::load(path);
    }

    QTemporaryDir dir;
    // Loading an empty path only gives the member a value before the constructor body runs; hint
    // already holds this member's address, and that address stays the same when the body assigns
    // the loaded endpoints.
    Endpoints endpoints = Endpoints::load(QString());
    QList<QUrl> opened;
    // The opener never opens anything; it appends each URL in call order and reports success, so a
    // test can assert exactly which URLs a click produced.
    UrlOpener urls{[this](const QUrl& url) {
        opened.append(url);
        return true;
    }};
    // Declared last so that the opener and endpoints it points to are already constructed when the
    // hint is built.
    QVLogoutHintWindow hint{&urls, &endpoints};
};

} // namespace

TEST(QVLogoutHintWindow, IsDarkWithItsTitleCentredInTheStrip)
{
    HintFixture f;
    QWidget* window = f.hint.window();
    window->show();
    // Lets the pending show and layout events run, so the strip has its real size before its
    // geometry is read.
    QCoreApplication::processEvents();

    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(16, 19, 24));
    EXPECT_TRUE(window->autoFillBackground());
    QWidget* strip = f.hint.titleBar();
    EXPECT_EQ(strip->palette().color(QPalette::Window), QColor::fromRgbF(0.12f, 0.13f, 0.15f, 0.8f));

    QLabel* title = f.hint.titleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->parentWidget(), strip);
    EXPECT_EQ(title->text(), QStringLiteral("退出提示"));
    EXPECT_EQ(title->alignment(), Qt::AlignCenter);
    EXPECT_EQ(title->font().pointSize(), 14);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::white));
    const qreal w = strip->width();
    const qreal h = strip->height();
    ASSERT_EQ(w, QVLogoutHintWindow::WindowSize.width());
    // The title is a quarter of the strip's width and 20 high, centred both ways; the rectangle is
    // written in the coordinates FrameConversion::toQt takes, with the strip height h, and
    // compared after conversion.
    EXPECT_EQ(title->geometry(), FrameConversion::toQt(QRectF((w - w / 4) / 2, (h - 20) / 2, w / 4, 20), h).toRect());

    // Resizing the strip must move the title again: at width 200 the title is 200 / 4 = 50 wide
    // and starts at (200 - 50) / 2 = 75.
    strip->resize(200, h);
    EXPECT_EQ(title->geometry(), FrameConversion::toQt(QRectF(75, (h - 20) / 2, 50, 20), h).toRect());
    window->close();
}

TEST(QVLogoutHintWindow, AcceptOpensTheExitSurveyAndRefuseOnlyCloses)
{
    HintFixture f;
    f.hint.showWindow();
    // Refusing hides the window and opens no URL at all.
    f.hint.refuseButton()->click();
    EXPECT_FALSE(f.hint.window()->isVisible());
    EXPECT_TRUE(f.opened.isEmpty());

    f.hint.showWindow();
    // Accepting hides the window and opens one URL: the configured VoteHost followed by a fixed
    // path.
    f.hint.acceptButton()->click();
    EXPECT_FALSE(f.hint.window()->isVisible());
    EXPECT_EQ(f.opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:18601/webvote/16d3e7367b8d8dc4f79fa137e15e104a"))});
}

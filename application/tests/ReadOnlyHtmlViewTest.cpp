/*
 * Checks that ReadOnlyHtmlView renders markup without running scripts, loading images or style
 * sheets, or following links. The first test serves a red image and a red style sheet from a local
 * FakeHttpServer and also writes them to a temporary folder. It then uses a screen grab and the
 * server's request count to show that none of them reached the view. The second test clicks a link
 * and checks that the view keeps its text, and the third checks how setPageHtml breaks lines.
 */
#include "Trade/GUI_Layer/Controls/ReadOnlyHtmlView.h"

#include "FakeHttpServer.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>

#include <utility>

namespace {

// Encodes a solid 40×40 red image as PNG bytes, used both as a served response and as a file on
// disk, so any copy that loads paints pure red pixels.
QByteArray redPng()
{
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    return png;
}

// Grabs the widget as rendered and scans every pixel for exact pure red, so a single loaded
// resource is enough to make it return true.
bool showsRed(QWidget& view)
{
    const QImage shown = view.grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixelColor(x, y) == QColor(Qt::red))
                return true;
    return false;
}

} // namespace

TEST(ReadOnlyHtmlView, NoScriptRunsAndNoImageOrStyleSheetLoadsRemoteOrLocal)
{
    const QByteArray redPage("body { background-color: #ff0000 }");
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route(QStringLiteral("/red.png"), FakeHttpResponse{200, redPng(), "image/png"});
    server.route(QStringLiteral("/red.css"), FakeHttpResponse{200, redPage, "text/css"});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("red.png"));
    const QString styleSheet = dir.filePath(QStringLiteral("red.css"));
    // Writes the same image and style sheet to disk so the page can reference them by file URL and
    // by bare path, as well as over HTTP.
    for (const auto& [path, bytes] : {std::pair{file, redPng()}, std::pair{styleSheet, redPage}}) {
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(bytes);
    }

    ReadOnlyHtmlView view;
    view.resize(400, 300);
    // %1 is the server address, %2 the image as a file URL, %3 its bare path and %4 the style
    // sheet's file URL; the script would add "ran" to the text if it executed.
    view.setHtml(QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1/red.css\">"
                                "<link rel=\"stylesheet\" type=\"text/css\" href=\"%4\"></head><body>"
                                "<script>document.write('ran')</script><p>last login</p>"
                                "<img src=\"%1/red.png\"><img src=\"%2\"><img src=\"%3\"></body></html>")
                     .arg(server.baseAddress(), QUrl::fromLocalFile(file).toString(), file,
                          QUrl::fromLocalFile(styleSheet).toString()));
    view.show();
    // Lets pending events run after show() so the checks see the view as it settles.
    QCoreApplication::processEvents();

    EXPECT_FALSE(view.toPlainText().contains(QStringLiteral("ran"))) << view.toPlainText().toStdString();
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("last login")));
    EXPECT_FALSE(showsRed(view));
    // A count of zero means the view did not even attempt a fetch over the network.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(ReadOnlyHtmlView, AClickedLinkGoesNowhere)
{
    ReadOnlyHtmlView view;
    view.resize(300, 100);
    view.setHtml(QStringLiteral("<a href=\"https://example.invalid/\">details</a>"));
    view.show();
    QSignalSpy clicked(&view, &QTextBrowser::anchorClicked);
    QTextCursor cursor(view.document());
    // Position 2 lies inside the word "details", so the centre of the cursor rectangle lands on
    // the link.
    cursor.setPosition(2);
    const QPoint onLink = view.cursorRect(cursor).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(onLink), view.viewport()->mapToGlobal(QPointF(onLink)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }

    // anchorClicked still fires once, proving the click hit the anchor; the next two checks show
    // that the view neither navigated nor replaced its text.
    EXPECT_EQ(clicked.count(), 1) << "the click reached the link";
    EXPECT_TRUE(view.source().isEmpty());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("details"));
}

// A web page breaks the line at "</br>" as at "<br>".
TEST(ReadOnlyHtmlView, APageBreaksItsLinesAtBothFormsOfTheBreak)
{
    ReadOnlyHtmlView view;
    // Lowercase and uppercase "</br>" break lines just like "<br>", giving four lines.
    view.setPageHtml(QStringLiteral("一</br>二<br>三</BR>四"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("一\n二\n三\n四"));
}

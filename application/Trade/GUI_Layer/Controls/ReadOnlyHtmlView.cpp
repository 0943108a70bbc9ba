#include "Trade/GUI_Layer/Controls/ReadOnlyHtmlView.h"

#include <QPixmap>
#include <QTextDocument>

ReadOnlyHtmlView::ReadOnlyHtmlView(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    // A web page's margin.
    document()->setDocumentMargin(8);
}

void ReadOnlyHtmlView::setPageHtml(const QString& html)
{
    QString page = html;
    setHtml(page.replace(QStringLiteral("</br>"), QStringLiteral("<br>"), Qt::CaseInsensitive));
}

// The answer must not be empty: on an empty one the document reads a local file itself, and its
// image handler, given no pixmap, loads the image by name.
QVariant ReadOnlyHtmlView::loadResource(int type, const QUrl&)
{
    if (type != QTextDocument::ImageResource)
        return QString("");
    QPixmap blank(1, 1);
    blank.fill(Qt::transparent);
    return blank;
}

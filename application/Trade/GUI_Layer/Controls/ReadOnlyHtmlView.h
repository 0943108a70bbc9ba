#pragma once

#include <QTextBrowser>

// Shows HTML that a broker's server supplied, with nothing active in it: no script runs (the
// rich-text engine has none), no resource is loaded, remote or local (every image shows blank,
// every style sheet is empty), and a clicked link goes nowhere. GUI thread only.
class ReadOnlyHtmlView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit ReadOnlyHtmlView(QWidget* parent = nullptr);

    // The HTML as a web page shows it: "</br>" breaks the line there too, where the rich-text
    // engine alone would drop it.
    void setPageHtml(const QString& html);

    // A blank image for an image, an empty text for anything else, whatever the address.
    QVariant loadResource(int type, const QUrl& name) override;
};

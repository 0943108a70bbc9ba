#pragma once

#include <QSize>
#include <QString>

class QWidget;

// The two layouts of the alert window, registered with the trade layouts under their names: a
// content view whose upper panel holds the text view (in its scroll view) and the web view's
// place, and whose lower panel holds the check box and the yes, no and middle buttons, each
// found by its outlet's object name.
class MultiAlertWindowLayout
{
public:
    static const QString Normal;
    static const QString Large;
    static constexpr QSize NormalSize{420, 260};
    static constexpr QSize LargeSize{640, 460};

    static QWidget* build(QSize size);
};

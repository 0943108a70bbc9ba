#pragma once

#include <QScrollBar>

// The application's scroll bar. Only this class itself, not a subclass, declares
// that it works with overlay scroll bars.
class QVScroller : public QScrollBar
{
    Q_OBJECT

public:
    explicit QVScroller(QWidget* parent = nullptr);

    bool isCompatibleWithOverlayScrollers() const;
};

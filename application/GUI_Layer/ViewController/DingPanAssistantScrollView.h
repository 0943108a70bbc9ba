#pragma once

#include <QWidget>

class QAbstractScrollArea;

// The frame of a ranking list's table. With scrollEnable clear (the list sits in the
// assistant's stack) a wheel over the table scrolls the enclosing scroll area instead, so the
// user scrolls the stack of lists; with it set (the list is enlarged) the table scrolls itself.
class DingPanAssistantScrollView : public QWidget
{
    Q_OBJECT

public:
    explicit DingPanAssistantScrollView(QWidget* parent = nullptr);

    // The scrolled area whose wheel events this view watches; it fills the view.
    void setDocumentView(QAbstractScrollArea* area);

    bool scrollEnable() const { return m_scrollEnable; }
    void setScrollEnable(bool on) { m_scrollEnable = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The nearest scroll area above this view; none when the list is not in one.
    QAbstractScrollArea* enclosingScrollArea() const;

    QAbstractScrollArea* m_documentView = nullptr;
    bool m_scrollEnable = false;
};

/*
 * Builds the notice widget tree once, in the constructor; every part is parented under the top
 * view, so deleting view() frees them all.
 */
#include "GUI_Layer/WindowController/NoticeViewLayout.h"

#include "GUI_Layer/AppKit/QVBaseView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

NoticeViewLayout::NoticeViewLayout(const QString& firstTitle, const QString& secondTitle)
    : m_view(new QWidget)
    , m_contentView(new QVBaseView(m_view))
    , m_textView(new QTextEdit(m_contentView))
    , m_firstButton(new QPushButton(firstTitle, m_view))
    , m_secondButton(new QPushButton(secondTitle, m_view))
{
    m_contentView->setBackgroundColor(Qt::white);
    auto* panel = new QVBoxLayout(m_contentView);
    panel->setContentsMargins(16, 16, 16, 8);
    m_textView->setFrameShape(QFrame::NoFrame);
    panel->addWidget(m_textView);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 16);
    buttons->addStretch(1);
    buttons->addWidget(m_firstButton);
    buttons->addWidget(m_secondButton);
    // Marked default, so it takes Return when the view sits in a dialog.
    m_secondButton->setDefault(true);

    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives the white panel all extra height; the button row keeps its own.
    layout->addWidget(m_contentView, 1);
    layout->addLayout(buttons);
}

void NoticeViewLayout::makeReadOnly(QTextEdit* textView)
{
    if (!textView)
        return;
    textView->setReadOnly(true);
    // Clearing the interaction flags also blocks selection and link clicks, which setReadOnly
    // alone leaves on.
    textView->setTextInteractionFlags(Qt::NoTextInteraction);
}

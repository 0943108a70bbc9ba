#pragma once

#include <QString>

class QPushButton;
class QTextEdit;
class QVBaseView;
class QWidget;

// The layout the text notices share: a white panel holding a text view, and a row with
// two buttons under it. The view owns every part.
class NoticeViewLayout
{
public:
    NoticeViewLayout(const QString& firstTitle, const QString& secondTitle);

    QWidget* view() const { return m_view; }
    QVBaseView* contentView() const { return m_contentView; }
    QTextEdit* textView() const { return m_textView; }
    QPushButton* firstButton() const { return m_firstButton; }
    QPushButton* secondButton() const { return m_secondButton; }

    // Neither editable nor selectable.
    static void makeReadOnly(QTextEdit* textView);

private:
    QWidget* m_view;
    QVBaseView* m_contentView;
    QTextEdit* m_textView;
    QPushButton* m_firstButton;
    QPushButton* m_secondButton;
};

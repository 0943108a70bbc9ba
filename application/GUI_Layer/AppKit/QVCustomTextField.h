#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"

#include <QIcon>
#include <QPixmap>
#include <QPointer>

#include <optional>

class NotificationCenter;
class QLabel;
class QLineEdit;
class QPushButton;
struct Notification;

// A rounded input box: an icon on the left, the input in the middle and a clear
// button on the right that shows while there is text; a muted placeholder, and a
// border that turns blue while the input has the focus. Frames count from the
// lower-left corner. The box follows its input once addNotifications() ran: it
// listens to the control-text posts whose object is its input.
class QVCustomTextField : public QVBaseView
{
    Q_OBJECT

public:
    static const QColor InputTextColor;
    static const QColor PlaceholderColor;
    static const QColor FocusBorderColor;
    static const QColor IdleBorderColor;

    // A null centre means the shared one.
    explicit QVCustomTextField(QWidget* parent = nullptr, NotificationCenter* center = nullptr);

    // Starts following the input's control-text posts; once.
    void addNotifications();

    QLineEdit* textField() const;
    // Takes the input in; a null field or the one held changes nothing. A field held
    // before is removed and deleted.
    void setTextField(QLineEdit* field);

    QPixmap leftPositionImg() const;
    void setLeftPositionImg(const QPixmap& image);
    QIcon rightPositionBtnImg() const;
    void setRightPositionBtnImg(const QIcon& image);
    QIcon rightPositionBtnAlternateImg() const;
    void setRightPositionBtnAlternateImg(const QIcon& image);
    QLabel* leftImgView() const;
    QPushButton* rightPositionImgBtn() const;
    // The styled placeholder made from the input's own; none when it had none.
    std::optional<QString> attributedString() const;

    // Shows or hides the clear button and the placeholder by the input's text.
    void detectTextFieldStr();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void drawEdges(QPainter& painter) const override;

private:
    void rightPositionImgBtnClick(QWidget* sender);
    void textFieldDidChange(const Notification& notification);
    void textFieldBeginEditing(const Notification& notification);
    void textFieldEndEditing(const Notification& notification);
    bool isFromTextField(const Notification& notification) const;
    void ensureRightPositionImgBtn();
    void showPlaceholder(QLineEdit* field, const QString& text) const;
    void layoutParts();

    NotificationCenter& m_center;
    bool m_observing = false;
    QPointer<QLineEdit> m_textField;
    QPixmap m_leftPositionImg;
    QIcon m_rightPositionBtnImg;
    QIcon m_rightPositionBtnAlternateImg;
    QLabel* m_leftImgView = nullptr;
    QPushButton* m_rightPositionImgBtn = nullptr;
    std::optional<QString> m_attributedString;
};

/*
 * An input box built on QVBaseView. It adopts a QLineEdit and can add a left icon and a clear
 * button on the right, all placed at fixed offsets through FrameConversion and placed again on
 * every resize. After addNotifications it listens on its notification centre for text-change,
 * begin-editing and end-editing posts and handles only those sent by its own field. Each handler
 * then calls detectTextFieldStr to bring the placeholder and the clear button in line with the
 * text. Beginning to edit sets the border to FocusBorderColor and ending sets IdleBorderColor.
 * setTextField installs the notifier that makes the field post to that centre.
 */
#include "GUI_Layer/AppKit/QVCustomTextField.h"

#include "Platform/ControlTextNotifier.h"
#include "Platform/FrameConversion.h"
#include "Platform/NotificationCenter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const QColor QVCustomTextField::InputTextColor(243, 249, 255);
const QColor QVCustomTextField::PlaceholderColor(68, 78, 91);
const QColor QVCustomTextField::FocusBorderColor(0, 150, 255);
const QColor QVCustomTextField::IdleBorderColor(175, 185, 207);

namespace {

constexpr int InputFontSize = 16;
constexpr qreal AllBorderRadius = 18;

QRectF iconFrame(const QSize& box)
{
    // A 16×18 icon at x 18, centred vertically. For example, a box 36 high puts it at y 9.
    return {18, (box.height() - 18) / 2.0, 16, 18};
}

QRectF inputFrame(const QSize& box)
{
    // The input runs from x 42, past the icon, to 15 from the right edge. For example, in a box
    // 200 wide it spans x 42 to 185.
    return {42, (box.height() - 20) / 2.0, box.width() - 57.0, 20};
}

QRectF clearButtonFrame(const QSize& box)
{
    // The button's right edge is 18 from the box's edge, so it lies over the input's right end.
    // For example, in a box 200 wide it spans x 167 to 182.
    return {box.width() - 33.0, (box.height() - 15) / 2.0, 15, 15};
}

void styleInput(QLineEdit* field)
{
    field->setFrame(false);
    // The box's border colour shows focus, so the macOS focus ring is turned off.
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colors = field->palette();
    // A transparent base lets the box's fill and gradient show through the field.
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::Text, QVCustomTextField::InputTextColor);
    colors.setColor(QPalette::PlaceholderText, QVCustomTextField::PlaceholderColor);
    field->setPalette(colors);
    QFont font = field->font();
    font.setBold(true);
    font.setPixelSize(InputFontSize);
    field->setFont(font);
}

} // namespace

QVCustomTextField::QVCustomTextField(QWidget* parent, NotificationCenter* center)
    : QVBaseView(parent)
    , m_center(center ? *center : NotificationCenter::sharedInstance())
{
}

void QVCustomTextField::addNotifications()
{
    // The flag keeps the handlers from being registered twice, which would run each of them twice
    // per post.
    if (m_observing)
        return;
    m_observing = true;
    m_center.addObserver(this, ControlTextNotifier::DidChange,
                         [this](const Notification& n) { textFieldDidChange(n); });
    m_center.addObserver(this, ControlTextNotifier::DidBeginEditing,
                         [this](const Notification& n) { textFieldBeginEditing(n); });
    m_center.addObserver(this, ControlTextNotifier::DidEndEditing,
                         [this](const Notification& n) { textFieldEndEditing(n); });
}

QLineEdit* QVCustomTextField::textField() const
{
    return m_textField;
}

void QVCustomTextField::setTextField(QLineEdit* field)
{
    if (!field || field == m_textField)
        return;
    // A previous field is hidden, detached and then deleted through deleteLater, after the current
    // event has been handled.
    if (m_textField) {
        m_textField->hide();
        m_textField->setParent(nullptr);
        m_textField->deleteLater();
    }
    // The field posts its edits to this box's centre, the one addNotifications observes.
    ControlTextNotifier::install(field, &m_center);
    field->setParent(this);
    FrameConversion::place(field, inputFrame(size()));
    styleInput(field);
    if (!field->placeholderText().isEmpty()) {
        // The field's own placeholder is kept because detectTextFieldStr clears it while there is
        // text and restores it from here. A field without a placeholder leaves any earlier stored
        // value in place.
        m_attributedString = field->placeholderText();
        showPlaceholder(field, *m_attributedString);
    }
    field->show();
    m_textField = field;
}

QPixmap QVCustomTextField::leftPositionImg() const
{
    return m_leftPositionImg;
}

void QVCustomTextField::setLeftPositionImg(const QPixmap& image)
{
    // A null image is ignored, so the icon cannot be cleared this way; the same pixmap, matched by
    // cache key, is also skipped.
    if (image.isNull() || image.cacheKey() == m_leftPositionImg.cacheKey())
        return;
    if (!m_leftImgView) {
        m_leftImgView = new QLabel(this);
        m_leftImgView->setScaledContents(true);
        FrameConversion::place(m_leftImgView, iconFrame(size()));
        m_leftImgView->show();
    }
    m_leftPositionImg = image;
    m_leftImgView->setPixmap(image);
}

QIcon QVCustomTextField::rightPositionBtnImg() const
{
    return m_rightPositionBtnImg;
}

void QVCustomTextField::setRightPositionBtnImg(const QIcon& image)
{
    if (image.isNull() || image.cacheKey() == m_rightPositionBtnImg.cacheKey())
        return;
    ensureRightPositionImgBtn();
    m_rightPositionBtnImg = image;
    m_rightPositionImgBtn->setIcon(image);
}

QIcon QVCustomTextField::rightPositionBtnAlternateImg() const
{
    return m_rightPositionBtnAlternateImg;
}

void QVCustomTextField::setRightPositionBtnAlternateImg(const QIcon& image)
{
    if (image.isNull() || image.cacheKey() == m_rightPositionBtnAlternateImg.cacheKey())
        return;
    ensureRightPositionImgBtn();
    m_rightPositionBtnAlternateImg = image;
}

QLabel* QVCustomTextField::leftImgView() const
{
    return m_leftImgView;
}

QPushButton* QVCustomTextField::rightPositionImgBtn() const
{
    return m_rightPositionImgBtn;
}

std::optional<QString> QVCustomTextField::attributedString() const
{
    return m_attributedString;
}

void QVCustomTextField::ensureRightPositionImgBtn()
{
    if (m_rightPositionImgBtn)
        return;
    m_rightPositionImgBtn = new QPushButton(this);
    m_rightPositionImgBtn->setFlat(true);
    m_rightPositionImgBtn->setFocusPolicy(Qt::NoFocus);
    m_rightPositionImgBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    FrameConversion::place(m_rightPositionImgBtn, clearButtonFrame(size()));
    // The icon fills the whole 15×15 button.
    m_rightPositionImgBtn->setIconSize(m_rightPositionImgBtn->size());
    // Shows the alternate image while pressed.
    connect(m_rightPositionImgBtn, &QPushButton::pressed, this, [this] {
        if (!m_rightPositionBtnAlternateImg.isNull())
            m_rightPositionImgBtn->setIcon(m_rightPositionBtnAlternateImg);
    });
    connect(m_rightPositionImgBtn, &QPushButton::released, this,
            [this] { m_rightPositionImgBtn->setIcon(m_rightPositionBtnImg); });
    connect(m_rightPositionImgBtn, &QPushButton::clicked, this,
            [this] { rightPositionImgBtnClick(m_rightPositionImgBtn); });
    // The button stays hidden until detectTextFieldStr finds text.
    m_rightPositionImgBtn->hide();
}

void QVCustomTextField::rightPositionImgBtnClick(QWidget* sender)
{
    // The box is found through the sender's parent widget rather than taken as this.
    auto* box = qobject_cast<QVCustomTextField*>(sender->parentWidget());
    if (!box || !box->m_textField)
        return;
    box->m_textField->setText(QString());
    box->m_rightPositionImgBtn->hide();
    showPlaceholder(box->m_textField, m_attributedString.value_or(QString()));
    // Focus goes back to the field so typing can continue after the clear.
    box->m_textField->setFocus(Qt::OtherFocusReason);
}

void QVCustomTextField::detectTextFieldStr()
{
    if (!m_textField)
        return;
    const bool empty = m_textField->text().isEmpty();
    // When the field is empty and no placeholder is stored, the field's current placeholder is
    // left as it is.
    if (empty && m_attributedString)
        showPlaceholder(m_textField, *m_attributedString);
    if (!empty)
        m_textField->setPlaceholderText(QString());
    // The clear button is visible exactly while there is text.
    if (m_rightPositionImgBtn)
        m_rightPositionImgBtn->setVisible(!empty);
}

void QVCustomTextField::textFieldDidChange(const Notification& notification)
{
    if (!isFromTextField(notification))
        return;
    detectTextFieldStr();
    if (m_textField->text().isEmpty())
        m_textField->setFocus(Qt::OtherFocusReason);
}

void QVCustomTextField::textFieldBeginEditing(const Notification& notification)
{
    if (!isFromTextField(notification))
        return;
    setBorderColor(FocusBorderColor);
    detectTextFieldStr();
}

void QVCustomTextField::textFieldEndEditing(const Notification& notification)
{
    if (!isFromTextField(notification))
        return;
    setBorderColor(IdleBorderColor);
    detectTextFieldStr();
    // Runs after detectTextFieldStr, so the clear button is hidden once editing ends even if text
    // remains.
    if (m_rightPositionImgBtn)
        m_rightPositionImgBtn->hide();
}

bool QVCustomTextField::isFromTextField(const Notification& notification) const
{
    // m_textField is a guarded pointer that becomes null once the field is deleted, and a deleted
    // field matches no post.
    return m_textField && ControlTextNotifier::sender(notification) == m_textField.data();
}

void QVCustomTextField::showPlaceholder(QLineEdit* field, const QString& text) const
{
    QPalette colors = field->palette();
    colors.setColor(QPalette::PlaceholderText, PlaceholderColor);
    field->setPalette(colors);
    field->setPlaceholderText(text);
}

void QVCustomTextField::resizeEvent(QResizeEvent* event)
{
    QVBaseView::resizeEvent(event);
    // Every part keeps fixed offsets from the box's edges, so each resize places them all again.
    layoutParts();
}

void QVCustomTextField::layoutParts()
{
    if (m_leftImgView)
        FrameConversion::place(m_leftImgView, iconFrame(size()));
    if (m_textField)
        FrameConversion::place(m_textField, inputFrame(size()));
    if (m_rightPositionImgBtn)
        FrameConversion::place(m_rightPositionImgBtn, clearButtonFrame(size()));
}

void QVCustomTextField::drawEdges(QPainter& painter) const
{
    // With allBorder on, the outline uses the fixed radius 18 whatever cornerRadius is. Otherwise
    // the chosen edges are stroked using cornerRadius.
    if (allBorder())
        QVEdgePainter::strokeRounded(painter, size(), AllBorderRadius, borderWidth(), borderColor());
    else
        QVEdgePainter::stroke(painter, size(), edgeFlags(), borderWidth(), borderColor(), cornerRadius());
}

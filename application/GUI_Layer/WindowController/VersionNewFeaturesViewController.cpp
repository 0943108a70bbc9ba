/*
 * Shows the entity's image addresses as a paged picture view. loadView lays out a picture label
 * between two flat arrow buttons. viewDidLoad copies the addresses, fills one placeholder per
 * address, shows index 0, builds the dots and starts one fetch per picture. m_imgUrlArray and
 * m_imagesArray keep the same length, and m_currentDisplayImgIndex selects the entry shown. The
 * arrow handlers move that index, and bottomCircularBtnDidClick redraws the picture and the dots
 * from it.
 */
#include "GUI_Layer/WindowController/VersionNewFeaturesViewController.h"

#include "Platform/FrameConversion.h"
#include "Platform/HttpClient.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace {
// Dynamic property holding each dot's index, read back when deciding which dot is checked.
const char* const TagProperty = "tag";
}

VersionNewFeaturesViewController::VersionNewFeaturesViewController(const UserNotifyEntity& entity, HttpClient* http,
                                                                   QObject* parent)
    : ViewController(parent)
    , m_entity(entity)
    , m_http(http ? *http : HttpClient::sharedInstance())
{
}

QPixmap VersionNewFeaturesViewController::placeholder()
{
    QPixmap pixmap(ViewSize);
    pixmap.fill(QColor(235, 236, 238));
    return pixmap;
}

QWidget* VersionNewFeaturesViewController::loadView()
{
    auto* view = new QWidget;
    view->setFixedSize(ViewSize);
    // With 480 by 320 and 40-pixel arrows the picture is 400 wide, placed at x 40 over the full
    // height.
    const int pictureWidth = ViewSize.width() - 2 * ArrowWidth;
    m_pictureImgView = new QLabel(view);
    m_pictureImgView->setScaledContents(true);
    FrameConversion::place(m_pictureImgView, QRectF(ArrowWidth, 0, pictureWidth, ViewSize.height()));

    // The arrows are squares of ArrowWidth, centred vertically: (320 - 40) / 2 = 140; the right
    // one starts at 40 + 400 = 440.
    const qreal arrowY = (ViewSize.height() - ArrowWidth) / 2.0;
    m_leftBtn = new QPushButton(QStringLiteral("‹"), view);
    m_leftBtn->setFlat(true);
    FrameConversion::place(m_leftBtn, QRectF(0, arrowY, ArrowWidth, ArrowWidth));
    m_rightBtn = new QPushButton(QStringLiteral("›"), view);
    m_rightBtn->setFlat(true);
    FrameConversion::place(m_rightBtn, QRectF(ArrowWidth + pictureWidth, arrowY, ArrowWidth, ArrowWidth));
    connect(m_leftBtn, &QPushButton::clicked, this, &VersionNewFeaturesViewController::leftBtnClick);
    connect(m_rightBtn, &QPushButton::clicked, this, &VersionNewFeaturesViewController::rightBtnClick);
    return view;
}

void VersionNewFeaturesViewController::viewDidLoad()
{
    // A missing image list becomes empty, and the placeholder list is sized to match, so slot i of
    // one always pairs with slot i of the other.
    m_imgUrlArray = m_entity.imageArray().value_or(QStringList());
    m_imagesArray = QList<QPixmap>(m_imgUrlArray.size(), placeholder());
    m_currentDisplayImgIndex = 0;
    // Index 0 has nothing to its left; with zero or one picture there is nothing to its right
    // either.
    m_leftBtn->hide();
    if (m_imgUrlArray.size() <= 1)
        m_rightBtn->hide();
    if (m_imgUrlArray.isEmpty())
        return;
    showPicture(0);
    makeDots();
    for (qsizetype index = 0; index < m_imgUrlArray.size(); ++index)
        loadPicture(index);
}

// Never on the GUI thread's critical path: an unreachable host only leaves the placeholder.
void VersionNewFeaturesViewController::loadPicture(qsizetype index)
{
    // The index is captured by value, so each reply writes its own slot; a failure, or a body that
    // does not decode as an image, leaves the placeholder in place.
    m_http.get(
        QUrl(m_imgUrlArray[index]), this,
        [this, index](const QByteArray& body) {
            QPixmap picture;
            if (!picture.loadFromData(body))
                return;
            m_imagesArray[index] = picture;
            // Only the picture on screen is repainted; other slots appear when navigation reaches
            // them.
            if (index == m_currentDisplayImgIndex)
                showPicture(index);
        },
        [](const HttpFailure&) {});
}

void VersionNewFeaturesViewController::showPicture(qint64 index)
{
    if (m_pictureImgView && index >= 0 && index < m_imagesArray.size())
        m_pictureImgView->setPixmap(m_imagesArray[index]);
}

void VersionNewFeaturesViewController::makeDots()
{
    // The dots are children of the picture label, so their x is measured within the label's width.
    const qreal width = m_pictureImgView->width();
    const qint64 n = count();
    for (qint64 i = 0; i < n; ++i) {
        auto* dot = new QRadioButton(m_pictureImgView);
        // Not auto-exclusive and disabled: the user cannot toggle the dots, and only
        // bottomCircularBtnDidClick changes which one is checked.
        dot->setAutoExclusive(false);
        dot->setProperty(TagProperty, i);
        dot->setEnabled(false);
        dot->setChecked(i == 0);
        // Centres the row: for n = 3 and width 400, (21 * 3 - 5) / 2 = 29, so x = 171, 192, 213.
        const qreal x = width / 2 - (DotStep * n - 5) / 2.0 + DotStep * i;
        FrameConversion::place(dot, QRectF(x, DotBottom, DotSize, DotSize));
        connect(dot, &QRadioButton::clicked, this, &VersionNewFeaturesViewController::bottomCircularBtnDidClick);
        m_dots.append(dot);
    }
}

void VersionNewFeaturesViewController::leftBtnClick()
{
    if (count() == 0)
        return;
    // The upper bound keeps an index outside the list from moving; a step back repaints through
    // bottomCircularBtnDidClick.
    if (m_currentDisplayImgIndex > 0 && m_currentDisplayImgIndex < count()) {
        --m_currentDisplayImgIndex;
        bottomCircularBtnDidClick();
    }
    if (m_currentDisplayImgIndex == 0)
        m_leftBtn->hide();
    m_rightBtn->show();
}

void VersionNewFeaturesViewController::rightBtnClick()
{
    if (count() == 0)
        return;
    // With n pictures the last index is n - 1: for two pictures, one click moves 0 to 1 and hides
    // the right arrow.
    if (m_currentDisplayImgIndex < count() - 1) {
        ++m_currentDisplayImgIndex;
        bottomCircularBtnDidClick();
    }
    if (m_currentDisplayImgIndex == count() - 1)
        m_rightBtn->hide();
    m_leftBtn->show();
}

// Shows the current picture and turns on its dot alone.
void VersionNewFeaturesViewController::bottomCircularBtnDidClick()
{
    showPicture(m_currentDisplayImgIndex);
    // The tag was stored as a qint64 in a QVariant and is read back as long long for the
    // comparison.
    for (QRadioButton* dot : m_dots)
        dot->setChecked(dot->property(TagProperty).toLongLong() == m_currentDisplayImgIndex);
}

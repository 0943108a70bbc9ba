/*
 * Renders one bid or ask level as a row of side label, badge image, clickable price and volume.
 * refreshCell first resets the label colours to the skin's neutral text colour, then either blanks
 * the row or writes the model's texts and colours the price against the previous close. Each
 * setter compares its value with what is shown or was last applied and returns early when they are
 * equal, so pushing the same data again leaves writeCount unchanged. A price click posts the
 * button's current text through the notification centre.
 */
#include "Trade/GUI_Layer/View/PTWT/JYWuDangTableViewCell.h"

#include "Platform/BundleImage.h"
#include "Platform/NotificationCenter.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYTextField.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangCellModel.h"
#include "Trade/GUI_Layer/View/PTWT/JYWuDangLabel.h"
#include "Trade/tools.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

const QString JYWuDangTableViewCell::ClickPriceNotification = u"JYWuDangCell_ClickPrice"_s;

namespace {

constexpr int SideWidth = 18;
constexpr int BadgeSize = 16;
constexpr int FontSize = 13;

} // namespace

JYWuDangTableViewCell::JYWuDangTableViewCell(QWidget* parent)
    : QWidget(parent)
    , m_maiMaiLabel(new QLabel(this))
    , m_dangWeiImageView(new QLabel(this))
    , m_priceButton(new WTButton(this))
    , m_shouShuLabel(JYWuDangLabel::make(this, FontSize, Qt::AlignRight | Qt::AlignVCenter))
{
    QFont rowFont = font();
    rowFont.setPixelSize(FontSize);
    // Only the side label and the price button get the row font here, because the volume field
    // already has its pixel size from JYWuDangLabel::make.
    for (QWidget* part : std::initializer_list<QWidget*>{m_maiMaiLabel, m_priceButton})
        part->setFont(rowFont);
    m_maiMaiLabel->setFixedWidth(SideWidth);
    m_dangWeiImageView->setFixedSize(BadgeSize, BadgeSize);
    m_dangWeiImageView->setScaledContents(true);
    m_priceButton->setFocusPolicy(Qt::NoFocus);
    m_priceButton->setCursor(Qt::PointingHandCursor);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 8, 0);
    layout->setSpacing(2);
    layout->addWidget(m_maiMaiLabel);
    layout->addWidget(m_dangWeiImageView);
    // Price and volume split the remaining width equally, while the side label and the badge keep
    // their fixed sizes.
    layout->addWidget(m_priceButton, 1);
    layout->addWidget(m_shouShuLabel, 1);
    connect(m_priceButton, &QAbstractButton::clicked, this, &JYWuDangTableViewCell::clickPriceButton);
}

void JYWuDangTableViewCell::refreshCell(const JYWuDangCellModel* row)
{
    // Colours are reset before the texts on both paths, so a row that goes empty also goes back to
    // neutral.
    const QColor neutral = JYThemesManage::shareInstance().laber_TextColor();
    setTextColors(neutral);
    if (!row) {
        showEmpty();
        // With no model there is nothing to compare the price against, so the price also turns
        // neutral.
        setPriceButtonTextColor(neutral);
        return;
    }
    showTexts(*row);
    colourPrice(row->price(), row->yesterdayPrice());
}

void JYWuDangTableViewCell::showEmpty()
{
    setSideText(JYWuDangCellModel::NoValue);
    // The pixmap is cleared and counted only when one is shown, so blanking a row that is already
    // empty writes nothing.
    if (!m_dangWeiImageView->pixmap().isNull()) {
        m_dangWeiImageView->clear();
        ++m_writeCount;
    }
    // Forgetting the name lets the next model's badge load again, even when it has the same name
    // as before.
    m_dangWeiImageName.clear();
    setPriceTitle(JYWuDangCellModel::NoValue);
    setShouShu(JYWuDangCellModel::NoValue);
}

// Texts that are not there ("", "NULL", "NUL") leave the row as it is.
void JYWuDangTableViewCell::showTexts(const JYWuDangCellModel& row)
{
    if (!tools::isNilOrEmpty(row.buyOrSellName()))
        setSideText(row.buyOrSellName());
    if (!tools::isNilOrEmpty(row.dangWeiImageName()))
        setDangWeiImageName(row.dangWeiImageName());
    if (!tools::isNilOrEmpty(row.price()))
        setPriceTitle(row.price());
    if (!tools::isNilOrEmpty(row.shouShu()))
        setShouShu(row.shouShu());
}

void JYWuDangTableViewCell::setSideText(const QString& text)
{
    if (m_maiMaiLabel->text() == text)
        return;
    m_maiMaiLabel->setText(text);
    ++m_writeCount;
}

void JYWuDangTableViewCell::setPriceTitle(const QString& title)
{
    if (m_priceButton->text() == title)
        return;
    m_priceButton->setText(title);
    ++m_writeCount;
}

void JYWuDangTableViewCell::setShouShu(const QString& lots)
{
    if (m_shouShuLabel->text() == lots)
        return;
    m_shouShuLabel->setAutomaticFontWithTitle(lots);
    ++m_writeCount;
}

void JYWuDangTableViewCell::setTextColors(const QColor& color)
{
    // The check runs against the cached m_textColor rather than the palettes, so both labels are
    // rewritten together only once per colour change.
    if (color == m_textColor)
        return;
    m_textColor = color;
    QPalette side = m_maiMaiLabel->palette();
    side.setColor(QPalette::WindowText, color);
    m_maiMaiLabel->setPalette(side);
    QPalette lots = m_shouShuLabel->palette();
    lots.setColor(QPalette::Text, color);
    m_shouShuLabel->setPalette(lots);
    ++m_writeCount;
}

// Red above the previous close, green below it (a zero price is no price), neutral otherwise.
void JYWuDangTableViewCell::colourPrice(const QString& price, const QString& yesterdayPrice)
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    const double value = price.toDouble();
    const double previous = yesterdayPrice.toDouble();
    // Example: with a previous close of 10.00, a price of 10.20 is red and 9.80 is green. The text
    // "- -" reads as 0.0 and is kept neutral by the zero test.
    if (value > previous)
        setPriceButtonTextColor(skin.jyWuDang_Label_Red_TextColor());
    else if (value < previous && !tools::isZero(value))
        setPriceButtonTextColor(skin.jyWuDang_Label_Green_TextColor());
    else
        setPriceButtonTextColor(skin.laber_TextColor());
}

void JYWuDangTableViewCell::setPriceButtonTextColor(const QColor& color)
{
    // The cached colour starts out invalid, so the first call with a valid colour always writes.
    if (color == m_priceButtonTextColor)
        return;
    m_priceButtonTextColor = color;
    m_priceButton->setTitleColor(color);
    ++m_writeCount;
}

// The name alone decides: a name the bundle lacks is looked up (and logged) once, not on every
// pushed update, and its empty image is not written again.
void JYWuDangTableViewCell::setDangWeiImageName(const QString& name)
{
    if (name == m_dangWeiImageName)
        return;
    m_dangWeiImageName = name;
    m_dangWeiImageView->setPixmap(BundleImage::named(name));
    ++m_writeCount;
}

void JYWuDangTableViewCell::clickPriceButton()
{
    const QString price = m_priceButton->text();
    // The price is read back from the button, so a text that does not parse, such as "- -",
    // converts to 0.0 and is treated as a zero price.
    if (!tools::isZero(price.toDouble()))
        NotificationCenter::sharedInstance().post(ClickPriceNotification, price);
}

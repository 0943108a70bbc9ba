/*
 * Builds the navigation bar from a fixed table of eight items, filtered by the build's
 * customisation. Each shown item gets a button in the next slot below the logo, recorded both by
 * tag and in top-to-bottom order. viewDidLoad creates the objects before styling them, because
 * setPropertiesForBtns walks the list that initAllObjects fills. The buttons hold the selection
 * themselves. resetSelectedItem sets it, and resetImageAndTitle then switches each shown button's
 * image suffix and title colour to match.
 */
#include "GUI_Layer/ViewController/NavigationBarViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "Platform/BundleImage.h"
#include "Platform/FrameConversion.h"
#include "Public/CustomInfo.h"

#include <QLabel>

namespace {

constexpr int LogoGap = 8;
// Tall enough for the logo and all eight buttons; the window sizes the bar afterwards.
constexpr int InitialHeight = NavigationBarViewController::LogoSize + LogoGap + 8 * NavigationBarViewController::ButtonSize;
// Tags 0-3 show in every build; the others only where not hidden.
constexpr int AlwaysShown = 4;

} // namespace

const QColor NavigationBarViewController::BarColor(30, 50, 65);
const QColor NavigationBarViewController::TitleColor(109, 123, 145);
const QColor NavigationBarViewController::SelectedTitleColor(0, 150, 255);

const std::array<NavigationBarViewController::Item, 8>& NavigationBarViewController::items()
{
    static const std::array<Item, 8> table{{
        {0, QStringLiteral("自选"), QStringLiteral("zixuan"), QString()},
        {1, QStringLiteral("个股"), QStringLiteral("gegu"), QString()},
        {2, QStringLiteral("行情"), QStringLiteral("hangqing"), QString()},
        {3, QStringLiteral("交易"), QStringLiteral("trade"), QString()},
        {4, QStringLiteral("Lorvex"), QStringLiteral("lorvex"), QStringLiteral("HIDELX")},
        {5, QStringLiteral("资讯"), QStringLiteral("zixun"), QStringLiteral("HIDEZX")},
        {6, QStringLiteral("圈子"), QStringLiteral("quanzi"), QStringLiteral("HIDEQZ")},
        {7, QStringLiteral("应用"), QStringLiteral("yingyong"), QStringLiteral("HIDEYY")},
    }};
    return table;
}

NavigationBarViewController::NavigationBarViewController(const CustomInfo* customInfo, QObject* parent)
    : ViewController(parent)
    , m_customInfo(customInfo ? *customInfo : CustomInfo::sharedInstance())
{
}

QWidget* NavigationBarViewController::loadView()
{
    m_contentView = new QVBaseView;
    m_contentView->resize(Width, InitialHeight);
    return m_contentView;
}

void NavigationBarViewController::viewDidLoad()
{
    initAllObjects();
    setPropertiesForBtns();
}

void NavigationBarViewController::initAllObjects()
{
    m_contentView->setBackgroundColor(BarColor);
    m_navigationBarItems.clear();
    const double width = m_contentView->width();
    const double height = m_contentView->height();

    m_appLogoImageView = new QLabel(m_contentView);
    m_appLogoImageView->setScaledContents(true);
    m_appLogoImageView->setPixmap(BundleImage::named(QStringLiteral("logo")));
    // The logo is centred across the bar ((65 - 40) / 2 = 12.5) at y = height - LogoSize. Since
    // the header puts the logo at the top, y grows upward in the frames given to
    // FrameConversion::place.
    FrameConversion::place(m_appLogoImageView, QRectF((width - LogoSize) / 2, height - LogoSize, LogoSize, LogoSize));

    // The first slot sits just under the logo and the gap: 455 at the initial height of 568. Each
    // shown button takes the next slot 65 lower, so all eight together end at 0. A hidden item
    // takes no slot, which keeps the shown buttons contiguous.
    double slotY = height - LogoSize - LogoGap - ButtonSize;
    for (const Item& item : items()) {
        if (!isShown(item))
            continue;
        QVButton* button = makeButton(item, slotY);
        // A hidden tag leaves its m_buttons entry null, which is how buttonWithTag and
        // resetImageAndTitle skip it.
        m_buttons[std::size_t(item.tag)] = button;
        m_navigationBarItems.append(button);
        slotY -= ButtonSize;
    }
}

bool NavigationBarViewController::isShown(const Item& item) const
{
    // Tags below 4 always show, and so does every item in a build that is not customised.
    // Otherwise the item's flag is read with a default of true, so a flag missing from the
    // customisation hides the button.
    if (item.tag < AlwaysShown || !m_customInfo.isQSCustomizedVersion())
        return true;
    return !m_customInfo.getBooleanValueOfKey(item.hidingFlag, true);
}

QVButton* NavigationBarViewController::makeButton(const Item& item, double slotY)
{
    auto* button = new QVButton(m_contentView);
    FrameConversion::place(button, QRectF((m_contentView->width() - ButtonSize) / 2, slotY, ButtonSize, ButtonSize));
    // Buttons start unselected, with the '0' image of their stem.
    button->setBgImage(BundleImage::named(item.image + QLatin1Char('0')));
    button->setImageTitle(item.title);
    button->setImageTitleColor(TitleColor);
    return button;
}

void NavigationBarViewController::setPropertiesForBtns()
{
    for (QVButton* button : std::as_const(m_navigationBarItems)) {
        // Selected and unselected buttons share the bar colour, so selection shows only through
        // the image and title colour that resetButton sets.
        button->setShouldTracking(true);
        button->setCanBeSelected(true);
        button->setBackgroundColor(BarColor);
        button->setBackgroundColorSelected(BarColor);
    }
}

QVButton* NavigationBarViewController::buttonWithTag(int tag) const
{
    // Out-of-range tags give null instead of indexing past the array.
    if (tag < 0 || tag >= int(m_buttons.size()))
        return nullptr;
    return m_buttons[std::size_t(tag)];
}

int NavigationBarViewController::tagOf(const QVButton* button) const
{
    if (!button)
        return -1;
    // A linear search over the eight slots; the null slots of hidden items never match a non-null
    // button.
    for (std::size_t tag = 0; tag < m_buttons.size(); ++tag)
        if (m_buttons[tag] == button)
            return int(tag);
    return -1;
}

void NavigationBarViewController::resetSelectedItem(QVButton* button)
{
    // Each shown button is compared with the argument, so at most one ends up selected; the
    // refresh then brings images and colours in line.
    for (QVButton* each : std::as_const(m_navigationBarItems))
        each->setIsSelected(each == button);
    resetImageAndTitle();
}

void NavigationBarViewController::resetImageAndTitle()
{
    for (const Item& item : items())
        if (QVButton* button = buttonWithTag(item.tag))
            resetButton(button, item);
}

void NavigationBarViewController::resetButton(QVButton* button, const Item& item)
{
    const bool selected = button->isSelected();
    // Chooses the stem's '1' or '0' image from the button's current selected state.
    button->setBgImage(BundleImage::named(item.image + QLatin1Char(selected ? '1' : '0')));
    button->setImageTitleColor(selected ? SelectedTitleColor : TitleColor);
}

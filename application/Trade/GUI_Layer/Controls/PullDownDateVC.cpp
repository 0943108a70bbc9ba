/*
 * Builds and runs a date-range picker in a popover. A builder registered under LayoutName makes
 * the widgets; loadView() fetches them and viewDidLoad() finds them by object name and wires their
 * clicks. Presets derive their begin from the quote server's date. OK compares the controls with
 * the texts last recorded by a preset or OK, to decide whether the title becomes a free range.
 * Ranges then go to the delegate as "yyyyMMdd" strings.
 */
#include "Trade/GUI_Layer/Controls/PullDownDateVC.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Platform/Popover.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/PullDownDateVCDelegate.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/tools.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QString PullDownDateVC::LayoutName = u"PullDownDateVC"_s;
// Used both to build free-range titles and to split them in setDateWithDateTitle, so the two stay
// in step.
const QString PullDownDateVC::RangeSeparator = u" 至 "_s;

namespace {

// The format of the controls and of titles; HandedOutFormat is what the delegate receives and what
// the server date is read in.
const QString ShownFormat = u"yyyy-MM-dd"_s;
const QString HandedOutFormat = u"yyyyMMdd"_s;
// Parallel to PresetNames: entry i belongs to preset i + 1, since Today is 1.
const QStringList PresetTitles = {u"今天"_s, u"本周"_s, u"本月"_s, u"本季"_s, u"本年"_s};
const QStringList PresetNames = {u"dayButton"_s, u"weekButton"_s, u"monthButton"_s, u"quarterButton"_s,
                                 u"yearButton"_s};
constexpr double ButtonCornerRadius = 3.0;
constexpr QSize LayoutSize(300, 118);
constexpr QSize PresetSize(48, 24);
constexpr QSize DialogButtonSize(64, 24);

WTButton* makeButton(QWidget* parent, const QString& name, const QString& title, QSize size)
{
    auto* button = new WTButton(parent);
    button->setObjectName(name);
    button->setText(title);
    button->setFixedSize(size);
    return button;
}

QDateEdit* makeDateEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(ShownFormat);
    edit->setCalendarPopup(true);
    return edit;
}

// The presets in a row, the two dates with "至" between them, then Cancel and OK on the right.
QWidget* buildLayout()
{
    // Every widget is parented to the base, so viewDidLoad() can find it by the object names given
    // here; a renamed widget is simply not found.
    auto* base = new QVBaseView;
    base->setObjectName(u"baseView"_s);
    base->resize(LayoutSize);
    auto* presets = new QHBoxLayout;
    for (int i = 0; i < PresetNames.size(); ++i) {
        WTButton* button = makeButton(base, PresetNames[i], PresetTitles[i], PresetSize);
        presets->addWidget(button);
    }
    auto* range = new QHBoxLayout;
    range->addWidget(makeDateEdit(base, u"beginDate"_s), 1);
    auto* zhi = new QLabel(u"至"_s, base);
    zhi->setObjectName(u"zhiButton"_s);
    range->addWidget(zhi);
    range->addWidget(makeDateEdit(base, u"endDate"_s), 1);
    auto* answers = new QHBoxLayout;
    answers->addStretch(1);
    answers->addWidget(makeButton(base, u"cancelButton"_s, u"取消"_s, DialogButtonSize));
    answers->addWidget(makeButton(base, u"okButton"_s, u"确定"_s, DialogButtonSize));
    // Constructing the column with the base installs it as the base's layout; the three rows are
    // added under it.
    auto* column = new QVBoxLayout(base);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    column->addLayout(presets);
    column->addLayout(range);
    column->addLayout(answers);
    return base;
}

// Runs while this translation unit's globals are initialized, putting the builder in the shared
// registry before any picker asks for its layout.
[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(PullDownDateVC::LayoutName, buildLayout);
    return true;
}();

void styleButton(WTButton* button, const QColor& title, const QColor& background, const QColor& pressedBackground)
{
    if (!button)
        return;
    button->setTitleColor(title);
    // The pressed title colour equals the normal one, so only the background changes on press.
    button->setHighlightTitleColor(title);
    button->setBackgroundColor(background);
    button->setHighlightBackgroundColor(pressedBackground);
}

} // namespace

PullDownDateVC::PullDownDateVC(QObject* parent)
    : PullDownDateVC(parent, Collaborators{})
{
}

PullDownDateVC::PullDownDateVC(QObject* parent, const Collaborators& collaborators)
    : ViewController(parent)
    , m_with(collaborators)
    , m_popover(std::make_unique<Popover>())
{
    m_popover->setContentViewController(this);
    // Calling view() here builds the controls at construction, which is what lets dates and titles
    // be set before the first showing.
    view();
}

PullDownDateVC::~PullDownDateVC() = default;

QWidget* PullDownDateVC::loadView()
{
    QWidget* built = tools::loadFormNibName(LayoutName, m_with.layouts);
    // If the registry cannot build the layout, the plain view has no named children and every
    // control pointer stays null; the null checks elsewhere then turn the picker's actions into
    // no-ops.
    return built ? built : ViewController::loadView();
}

void PullDownDateVC::viewDidLoad()
{
    QWidget* root = view();
    for (int i = 0; i < PresetNames.size(); ++i) {
        m_presetButtons[i] = root->findChild<WTButton*>(PresetNames[i]);
        if (m_presetButtons[i])
            connect(m_presetButtons[i], &QAbstractButton::clicked, this, [this, i] { clickToolMenuButton(i + 1); });
    }
    m_cancelButton = root->findChild<WTButton*>(u"cancelButton"_s);
    m_okButton = root->findChild<WTButton*>(u"okButton"_s);
    m_beginDate = root->findChild<QDateEdit*>(u"beginDate"_s);
    m_endDate = root->findChild<QDateEdit*>(u"endDate"_s);
    if (m_cancelButton)
        connect(m_cancelButton, &QAbstractButton::clicked, this, &PullDownDateVC::clickCancelButton);
    if (m_okButton)
        connect(m_okButton, &QAbstractButton::clicked, this, &PullDownDateVC::clickOkButton);
    upThemes();
    // The theme goes first, then Today's range, which also styles the preset buttons as selected
    // and unselected.
    resetDate();
}

void PullDownDateVC::showToPosition(QWidget* anchor)
{
    if (!anchor)
        return;
    // Kept so that an end-before-begin alert appears on the anchor's window.
    m_anchor = anchor;
    m_popover->showRelativeTo(anchor);
}

void PullDownDateVC::close()
{
    m_popover->close();
}

void PullDownDateVC::resetDate()
{
    setToolMenuButtonDateWithIndex(Today);
}

QString PullDownDateVC::getBeginDate() const
{
    return returnStrToDate(m_beginDate);
}

QString PullDownDateVC::getEndDate() const
{
    return returnStrToDate(m_endDate);
}

QDateEdit* PullDownDateVC::beginDate() const
{
    return m_beginDate;
}

QDateEdit* PullDownDateVC::endDate() const
{
    return m_endDate;
}

WTButton* PullDownDateVC::okButton() const
{
    return m_okButton;
}

WTButton* PullDownDateVC::cancelButton() const
{
    return m_cancelButton;
}

WTButton* PullDownDateVC::presetButton(int index) const
{
    // Maps preset 1..5 to array slot 0..4; for example Quarter (4) gives m_presetButtons[3].
    return index >= Today && index <= Year ? m_presetButtons[index - 1].data() : nullptr;
}

QDate PullDownDateVC::serverDate() const
{
    // The server date is fetched as a "yyyyMMdd" string and parsed back; an unreadable string
    // gives an invalid QDate.
    return QDate::fromString(tools::getDateWithFormatter(HandedOutFormat, m_with.login), HandedOutFormat);
}

void PullDownDateVC::setToolMenuButtonDateWithIndex(int index)
{
    if (index < Today || index > Year)
        return;
    const QDate today = serverDate();
    // Begins in preset order. dayOfWeek() runs Monday 1 to Sunday 7, so a Thursday (4) steps back
    // 3 days to Monday. The quarter month is (m - 1) / 3 * 3 + 1: August (8) gives 7 / 3 * 3 + 1 =
    // 7, July.
    const QDate starts[] = {
        today,
        today.addDays(1 - today.dayOfWeek()),
        QDate(today.year(), today.month(), 1),
        QDate(today.year(), (today.month() - 1) / 3 * 3 + 1, 1),
        QDate(today.year(), 1, 1),
    };
    // An invalid server date leaves the controls as they were, but the title and the marked button
    // still change.
    if (today.isValid())
        setBeginAndEnd(starts[index - 1], today);
    m_titleStr = PresetTitles[index - 1];
    setSelectedButton(presetButton(index));
}

void PullDownDateVC::setBeginAndEnd(const QDate& begin, const QDate& end)
{
    if (!m_beginDate || !m_endDate)
        return;
    m_beginDate->setDate(begin);
    m_endDate->setDate(end);
    // Recording the shown texts lets clickOkButton() tell whether the user has edited the dates
    // since.
    m_showBeginStr = showStrToDate(m_beginDate);
    m_showEndStr = showStrToDate(m_endDate);
}

void PullDownDateVC::clickToolMenuButton(int index)
{
    setToolMenuButtonDateWithIndex(index);
    // No order check is made here, since every preset begin is on or before the server date.
    if (m_delegate)
        m_delegate->clickOkButtonReturnBeginDateStr(getBeginDate(), getEndDate(), m_titleStr);
}

void PullDownDateVC::clickOkButton()
{
    const QString shownBegin = showStrToDate(m_beginDate);
    const QString shownEnd = showStrToDate(m_endDate);
    // A changed control means a hand-picked range, so the title becomes "begin 至 end" in
    // ShownFormat; otherwise the title keeps the preset name.
    if (m_showBeginStr != shownBegin || m_showEndStr != shownEnd) {
        m_titleStr = shownBegin + RangeSeparator + shownEnd;
        m_showBeginStr = shownBegin;
        m_showEndStr = shownEnd;
    }
    const QString begin = getBeginDate();
    const QString end = getEndDate();
    // Fixed-width "yyyyMMdd" digits compare in date order as integers. On failure the delegate
    // hears nothing and the panel stays open, though the title above is already updated.
    if (end.toLongLong() < begin.toLongLong()) {
        showEndBeforeBeginAlert();
        return;
    }
    if (m_delegate)
        m_delegate->clickOkButtonReturnBeginDateStr(begin, end, m_titleStr);
}

void PullDownDateVC::showEndBeforeBeginAlert()
{
    // Before any showing there is no anchor, so the picker's own window is used.
    QWidget* window = m_anchor ? m_anchor->window() : view()->window();
    tools::showAlertToWindow(window, u"警告"_s, u"起始日期不能大于截止日期"_s,
                             JYThemesManage::shareInstance().alert_Image_CautionPic(), false, nullptr, m_with.alerts);
}

void PullDownDateVC::setDateWithDateTitle(const QString& title)
{
    if (tools::isNilOrEmpty(title))
        return;
    // A preset title's list position plus one is its preset index.
    const qsizetype preset = PresetTitles.indexOf(title);
    if (preset >= 0) {
        setToolMenuButtonDateWithIndex(int(preset) + 1);
        return;
    }
    const QStringList parts = title.split(RangeSeparator);
    // Only a title that splits into exactly two parts is read as a range.
    if (parts.size() != 2 || !m_beginDate || !m_endDate)
        return;
    const QDate begin = QDate::fromString(parts[0], ShownFormat);
    const QDate end = QDate::fromString(parts[1], ShownFormat);
    if (begin.isValid())
        m_beginDate->setDate(begin);
    if (end.isValid())
        m_endDate->setDate(end);
    // The recorded shown texts are left alone. The next OK therefore compares the controls with
    // the range recorded before this call, and retitles from the controls if they differ.
    m_titleStr = title;
}

void PullDownDateVC::setSelectedButton(const WTButton* selected)
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // All five preset buttons are restyled; a null selected marks none, and a missing button is
    // skipped by styleButton.
    for (WTButton* button : m_presetButtons) {
        if (button == selected)
            styleButton(button, skin.jyPullDownDate_Button_Selected_TextColor(),
                        skin.jyPullDownDate_Button_Selected_BgColor(),
                        skin.jyPullDownDate_Button_Selected_HighlightBgColor());
        else
            styleButton(button, skin.jyPullDownDate_Button_NoSelected_TextColor(),
                        skin.jyPullDownDate_Button_NoSelected_BgColor(), skin.jyPullDownDate_Button_NoSelected_BgColor());
    }
}

void PullDownDateVC::upThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // The same corner radius goes to all seven buttons, skipping any not found in the layout.
    for (WTButton* button : {m_presetButtons[0], m_presetButtons[1], m_presetButtons[2], m_presetButtons[3],
                             m_presetButtons[4], m_cancelButton, m_okButton}) {
        if (button)
            button->setCornerRadius(ButtonCornerRadius);
    }
    styleButton(m_cancelButton, skin.jyPullDownDate_Button_cancel_TextColor(), skin.jyPullDownDate_Button_cancel_BgColor(),
                skin.jyPullDownDate_Button_cancel_HighlightBgColor());
    // OK shares the selected-preset colours, so it looks like the active choice.
    styleButton(m_okButton, skin.jyPullDownDate_Button_Selected_TextColor(), skin.jyPullDownDate_Button_Selected_BgColor(),
                skin.jyPullDownDate_Button_Selected_HighlightBgColor());
}

QString PullDownDateVC::showStrToDate(const QDateEdit* control)
{
    // A missing control gives an empty string; its toLongLong() is then 0 in the OK check.
    return control ? control->date().toString(ShownFormat) : QString();
}

QString PullDownDateVC::returnStrToDate(const QDateEdit* control)
{
    return control ? control->date().toString(HandedOutFormat) : QString();
}

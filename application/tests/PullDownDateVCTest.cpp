/*
 * Tests PullDownDateVC, a date-range picker whose presets count from the server's day in Beijing
 * time, which a fake quote login service supplies. Each Picker owns its collaborators and a
 * delegate that records every range handed out by Ok or by clicking a preset. Warnings go to a
 * fake alert presenter. The tests cover presets in a foreign machine zone, the start-up state, how
 * Ok names a range, refusal of reversed dates, restoring from titles, skin colours and opening
 * under a button.
 */
#include "Trade/GUI_Layer/Controls/PullDownDateVC.h"

#include "Platform/Popover.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/PullDownDateVCDelegate.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"

#include "FakeAlertPresenter.h"
#include "FakeQuoteLoginService.h"
#include "QStringPrinting.h"
#include "ScopedTimeZone.h"
#include "ScopedTradeSkin.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QTest>
#include <QTimeZone>

namespace {

struct Range
{
    QString begin;
    QString end;
    QString title;
    bool operator==(const Range&) const = default;
};

// gtest finds this overload by argument-dependent lookup and uses it to print a Range in failure
// messages.
void PrintTo(const Range& range, std::ostream* out)
{
    *out << range.begin.toStdString() << "-" << range.end.toStdString() << " " << range.title.toStdString();
}

struct RecordingDateDelegate : PullDownDateVCDelegate
{
    void clickOkButtonReturnBeginDateStr(const QString& begin, const QString& end, const QString& title) override
    {
        ranges.append({begin, end, title});
    }
    QList<Range> ranges;
};

qint64 beijing(QDate date, QTime time = QTime(10, 0))
{
    // Turns a Beijing wall-clock time into epoch seconds, the form the fake login service takes as
    // server time.
    return QDateTime(date, time, QTimeZone("Asia/Shanghai")).toSecsSinceEpoch();
}

// A picker whose server date is the given Beijing day.
struct Picker
{
    explicit Picker(QDate today, QTime time = QTime(10, 0))
    {
        // The server time is set before the picker is built, since the picker already shows that
        // day when it is created.
        login.setServerTime(beijing(today, time));
        picker = std::make_unique<PullDownDateVC>(nullptr, PullDownDateVC::Collaborators{&login, &alerts, nullptr});
        picker->setDelegate(&delegate);
    }

    Range shown() const { return {picker->getBeginDate(), picker->getEndDate(), picker->getTitle()}; }

    // The skin is declared first, so it is set up before the picker and destroyed after it.
    ScopedTradeSkin skin{1};
    FakeQuoteLoginService login;
    FakeAlertPresenter alerts;
    RecordingDateDelegate delegate;
    // Declared last, so the picker is destroyed before the delegate, alerts and login it points
    // to.
    std::unique_ptr<PullDownDateVC> picker;
};

} // namespace

TEST(PullDownDateVC, PresetsEndOnTheServersBeijingDayWhateverTheMachinesZone)
{
    // The machine zone is New York, so its date can differ from Beijing's.
    const ScopedTimeZone newYork("America/New_York");
    // Each preset runs from the first day of its week, month, quarter or year to today in Beijing.
    // So on Monday 11 March the week is that one day, on 20 May the quarter begins 1 April, and
    // 23:00 on 31 December still counts as that day.
    const struct
    {
        QDate today;
        QTime time;
        int preset;
        Range expected;
    } cases[] = {
        // 08:00 in Beijing is Saturday evening in New York.
        {QDate(2024, 3, 10), QTime(8, 0), PullDownDateVC::Week, {"20240304", "20240310", "本周"}},
        {QDate(2024, 3, 11), QTime(10, 0), PullDownDateVC::Week, {"20240311", "20240311", "本周"}},
        {QDate(2024, 3, 1), QTime(10, 0), PullDownDateVC::Month, {"20240301", "20240301", "本月"}},
        {QDate(2024, 5, 20), QTime(10, 0), PullDownDateVC::Quarter, {"20240401", "20240520", "本季"}},
        {QDate(2024, 12, 31), QTime(23, 0), PullDownDateVC::Quarter, {"20241001", "20241231", "本季"}},
        {QDate(2024, 5, 20), QTime(10, 0), PullDownDateVC::Year, {"20240101", "20240520", "本年"}},
        {QDate(2024, 5, 20), QTime(0, 30), PullDownDateVC::Today, {"20240520", "20240520", "今天"}},
    };
    for (const auto& c : cases) {
        Picker p(c.today, c.time);
        p.picker->clickToolMenuButton(c.preset);
        ASSERT_EQ(p.delegate.ranges.size(), 1) << "a preset hands the range out at once";
        EXPECT_EQ(p.delegate.ranges.front(), c.expected) << c.today.toString().toStdString();
    }
}

TEST(PullDownDateVC, ItStartsOnTodayAndAnIndexOutsideThePresetsChangesNothing)
{
    Picker p(QDate(2024, 5, 20));
    EXPECT_EQ(p.shown(), (Range{"20240520", "20240520", "今天"})) << "the controls exist from creation";
    // Indexes 0 and 6 fall outside the presets and leave the Year range in place.
    p.picker->setToolMenuButtonDateWithIndex(PullDownDateVC::Year);
    for (int index : {0, 6}) {
        p.picker->setToolMenuButtonDateWithIndex(index);
        EXPECT_EQ(p.shown(), (Range{"20240101", "20240520", "本年"})) << index;
    }
}

TEST(PullDownDateVC, OkKeepsAPresetsTitleAndNamesAnEditedRangeByItsDates)
{
    Picker p(QDate(2024, 5, 20));
    p.picker->setToolMenuButtonDateWithIndex(PullDownDateVC::Month);
    // The first Ok keeps the Month preset's title. After the begin date is edited, the title
    // becomes the two dates joined by 至, and an Ok with no further change repeats the same range.
    p.picker->clickOkButton();
    p.picker->beginDate()->setDate(QDate(2024, 2, 3));
    p.picker->clickOkButton();
    p.picker->clickOkButton();
    EXPECT_EQ(p.delegate.ranges, (QList<Range>{{"20240501", "20240520", "本月"},
                                               {"20240203", "20240520", "2024-02-03 至 2024-05-20"},
                                               {"20240203", "20240520", "2024-02-03 至 2024-05-20"}}));
    // showBeginStr gives the edited begin date in dashed form.
    EXPECT_EQ(p.picker->showBeginStr(), "2024-02-03");
    EXPECT_TRUE(p.alerts.shown().isEmpty());
}

TEST(PullDownDateVC, AnEndBeforeTheBeginIsRefusedWithAWarningAndEqualDatesPass)
{
    Picker p(QDate(2024, 5, 20));
    // With the begin date one day after the end, Ok shows one warning with a single confirm button
    // and hands out nothing.
    p.picker->beginDate()->setDate(QDate(2024, 5, 21));
    p.picker->clickOkButton();
    ASSERT_EQ(p.alerts.shown().size(), 1);
    EXPECT_EQ(p.alerts.shown().front().request.messageText, "警告");
    EXPECT_EQ(p.alerts.shown().front().request.informativeText, "起始日期不能大于截止日期");
    EXPECT_EQ(p.alerts.shown().front().request.buttons, QStringList{"确认"});
    EXPECT_TRUE(p.delegate.ranges.isEmpty());
    EXPECT_EQ(p.picker->getTitle(), "2024-05-21 至 2024-05-20") << "the title of step one stays";
    // Answering the alert with button 0 closes it. Then the end date is moved to match, showing
    // that equal dates are accepted.
    p.alerts.answer(0);
    p.picker->endDate()->setDate(QDate(2024, 5, 21));
    p.picker->clickOkButton();
    EXPECT_EQ(p.delegate.ranges, (QList<Range>{{"20240521", "20240521", "2024-05-21 至 2024-05-21"}}));
}

TEST(PullDownDateVC, ATitleRestoresItsPresetOrItsTwoDatesAndAnythingElseNothing)
{
    Picker p(QDate(2024, 5, 20));
    // A preset title reapplies that preset from today, and a title made of two dates sets exactly
    // those dates.
    p.picker->setDateWithDateTitle("本季");
    EXPECT_EQ(p.shown(), (Range{"20240401", "20240520", "本季"}));
    p.picker->setDateWithDateTitle("2024-01-02 至 2024-03-04");
    EXPECT_EQ(p.shown(), (Range{"20240102", "20240304", "2024-01-02 至 2024-03-04"}));
    // Restoring from a title changes the range but not the shown begin text, which keeps the
    // preset's 2024-04-01.
    EXPECT_EQ(p.picker->showBeginStr(), "2024-04-01") << "the shown texts stay";
    // Three dates, an empty string, NULL and a title outside the presets are all ignored. No
    // restoring hands a range to the delegate.
    for (const char* ignored : {"2024-01-01 至 2024-01-02 至 2024-01-03", "", "NULL", "上月"}) {
        p.picker->setDateWithDateTitle(ignored);
        EXPECT_EQ(p.shown(), (Range{"20240102", "20240304", "2024-01-02 至 2024-03-04"})) << ignored;
    }
    EXPECT_TRUE(p.delegate.ranges.isEmpty());
}

TEST(PullDownDateVC, TheSelectedPresetAndOkWearTheSelectedColours)
{
    for (qint64 skinId : {1, 2}) {
        Picker p(QDate(2024, 5, 20));
        // The inner skin replaces the fixture's for this pass, and upThemes then recolours the
        // buttons from it.
        const ScopedTradeSkin skin(skinId);
        p.picker->upThemes();
        p.picker->setToolMenuButtonDateWithIndex(PullDownDateVC::Week);
        const JYThemesManage& themes = JYThemesManage::shareInstance();
        // Only the Week button has the selected colours and every other preset the unselected
        // ones; all of them have corner radius 3.
        for (int index = PullDownDateVC::Today; index <= PullDownDateVC::Year; ++index) {
            const bool selected = index == PullDownDateVC::Week;
            const WTButton* button = p.picker->presetButton(index);
            EXPECT_EQ(button->backgroundColor(), selected ? themes.jyPullDownDate_Button_Selected_BgColor()
                                                          : themes.jyPullDownDate_Button_NoSelected_BgColor());
            EXPECT_EQ(button->titleColor(), selected ? themes.jyPullDownDate_Button_Selected_TextColor()
                                                     : themes.jyPullDownDate_Button_NoSelected_TextColor());
            EXPECT_EQ(button->cornerRadius(), 3.0);
        }
        EXPECT_EQ(p.picker->okButton()->highlightBackgroundColor(), themes.jyPullDownDate_Button_Selected_HighlightBgColor());
        EXPECT_EQ(p.picker->cancelButton()->titleColor(), themes.jyPullDownDate_Button_cancel_TextColor());
    }
}

TEST(PullDownDateVC, ItOpensUnderItsButtonAndCancelClosesIt)
{
    Picker p(QDate(2024, 5, 20));
    QWidget window;
    window.resize(400, 300);
    auto* button = new QWidget(&window);
    button->setGeometry(20, 20, 100, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A null anchor leaves the popover closed.
    p.picker->showToPosition(nullptr);
    EXPECT_FALSE(p.picker->popover()->isShown());
    p.picker->showToPosition(button);
    ASSERT_TRUE(p.picker->popover()->isShown());
    // Clicking cancel closes the popover that opened under the button.
    QTest::mouseClick(p.picker->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(p.picker->popover()->isShown());
}

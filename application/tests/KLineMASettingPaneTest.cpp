#include "GUI_Layer/ViewController/KLineMASettingPane.h"

#include "GUI_Layer/AppKit/ColorWell.h"
#include "GUI_Layer/AppKit/IntStepper.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Platform/KeyedArchive.h"
#include "Public/KLineMASettingKind.h"
#include "Public/KLineSettingEntity.h"
#include "Public/KLineSettingManager.h"

#include "TemporaryDocuments.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace {

struct PaneReport
{
    QString key;
    std::uint64_t index;
    QVariant value;
    bool operator==(const PaneReport&) const = default;
};

void PrintTo(const PaneReport& report, std::ostream* out)
{
    *out << "(" << report.key.toStdString() << ", " << report.index << ", " << report.value.toString().toStdString()
         << ")";
}

const KLineMASettingKind& Price = KLineMASettingKind::price();
const KLineMASettingKind& Volume = KLineMASettingKind::volume();

const char* nameOf(const KLineMASettingKind& kind)
{
    return &kind == &Price ? "price" : "volume";
}

KLineMASettings& groupOf(KLineSettingManager& settings, const KLineMASettingKind& kind)
{
    return *((*settings.getKLineSettingEntity()).*kind.settings)();
}

// A loaded pane of the kind over a settings file of its own, its reports recorded.
struct Pane
{
    explicit Pane(const KLineMASettingKind& kind) : kind(kind), pane(kind, &settings)
    {
        pane.setCallBlock([this](const QString& key, std::uint64_t index, const QVariant& value) {
            reports.append({key, index, value});
        });
        pane.view();
        pane.setObjectsValuesWithKLineSetting();
    }

    KLineMASettings stored() { return groupOf(settings, kind); }
    // What a new manager reads from the file.
    KLineMASettings saved() const
    {
        KLineSettingManager fresh(KLineSettingManager::defaultFileName());
        return groupOf(fresh, kind);
    }

    // As the user: the old text selected and deleted, the new one typed.
    static void type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    static void commit(QLineEdit* field, const QString& text)
    {
        type(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    const KLineMASettingKind& kind;
    TemporaryDocuments documents;
    KLineSettingManager settings{KLineSettingManager::defaultFileName()};
    KLineMASettingPane pane;
    QList<PaneReport> reports;
};

enum class Column { Period, Width };

QLineEdit* fieldOf(const KLineMASettingPane& pane, Column column, int line)
{
    return column == Column::Period ? pane.paramTF(line) : pane.borderSizeTF(line);
}

IntStepper* stepperOf(const KLineMASettingPane& pane, Column column, int line)
{
    return column == Column::Period ? pane.paramStepper(line) : pane.borderSizeStepper(line);
}

QString keyOf(const KLineMASettingKind& kind, Column column)
{
    return column == Column::Period ? kind.paramValuesKey() : kind.borderSizeKey();
}

int entryOf(const KLineMASettings& settings, Column column, int line)
{
    return column == Column::Period ? settings.paramValues.at(line) : settings.borderSize.at(line);
}

} // namespace

TEST(IntStepper, StepsOnePastEitherEndOfItsRangeAndNoFurther)
{
    IntStepper stepper;
    stepper.setRange(1, 9);
    QList<int> told;
    QObject::connect(&stepper, &IntStepper::stepped, [&](int value) { told << value; });

    stepper.setValue(9);
    QTest::mouseClick(stepper.upButton(), Qt::LeftButton);
    stepper.stepUp();
    stepper.setValue(-50);
    EXPECT_EQ(stepper.value(), 0);
    QTest::mouseClick(stepper.downButton(), Qt::LeftButton);
    stepper.setValue(4);
    QTest::keyClick(&stepper, Qt::Key_Up);
    EXPECT_EQ(told, (QList<int>{10, 10, 0, 5}));
}

TEST(KLineMASettingPane, HasTheRowsAndBoundsOfItsKind)
{
    struct Case
    {
        const KLineMASettingKind& kind;
        int rows;
        int periodMax;
        int widthMax;
    };
    const Case cases[] = {{Price, 8, 365, 9}, {Volume, 5, 200, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.kind));
        Pane p(c.kind);
        EXPECT_TRUE(p.pane.colorWell(c.rows - 1));
        EXPECT_FALSE(p.pane.paramTF(c.rows));
        EXPECT_FALSE(p.pane.paramTF(-1));
        EXPECT_EQ(p.pane.paramStepper(0)->maximum(), c.periodMax);
        EXPECT_EQ(p.pane.borderSizeStepper(0)->maximum(), c.widthMax);
        EXPECT_EQ(p.pane.settingAreaView()->backgroundColor(), QColor::fromRgbF(1, 1, 1, 0.88));
        EXPECT_TRUE(p.pane.settingAreaView()->topBorder() && p.pane.settingAreaView()->bottomBorder()
                    && p.pane.settingAreaView()->leftBorder() && p.pane.settingAreaView()->rightBorder());
        EXPECT_DOUBLE_EQ(p.pane.settingAreaView()->borderWidth(), 0.2);
    }
}

TEST(KLineMASettingPane, FillsItsControlsFromTheLiveSettingsOfItsKind)
{
    for (const KLineMASettingKind* kind : {&Price, &Volume}) {
        SCOPED_TRACE(nameOf(*kind));
        Pane p(*kind);
        KLineMASettings& live = groupOf(p.settings, *kind);
        live.paramValues.last() = 42;
        live.indexLine[0] = 0;
        live.borderSize[1] = 3;
        live.colorWell[2] = QColor(1, 2, 3);
        p.pane.setObjectsValuesWithKLineSetting();

        const int last = kind->lineCount - 1;
        EXPECT_EQ(p.pane.paramTF(last)->text(), "42");
        EXPECT_EQ(p.pane.paramStepper(last)->value(), 42);
        EXPECT_FALSE(p.pane.indexLineBtn(0)->isChecked());
        EXPECT_TRUE(p.pane.indexLineBtn(1)->isChecked());
        EXPECT_EQ(p.pane.borderSizeTF(1)->text(), "3");
        EXPECT_EQ(p.pane.borderSizeStepper(1)->value(), 3);
        EXPECT_EQ(p.pane.colorWell(2)->color(), QColor(1, 2, 3));
        EXPECT_EQ(p.pane.paramTF(0)->text(), "5");
        EXPECT_TRUE(p.reports.isEmpty());
    }
}

TEST(KLineMASettingPane, ASpoiltSettingsFileShowsTheDefaultsOfTheKind)
{
    TemporaryDocuments documents;
    KLineMASettings seven = KLineSettingEntity::builtInPriceDefaults();
    seven.paramValues = {7, 7, 7, 7, 7, 7, 7};
    KLineMASettings outOfRange = KLineSettingEntity::builtInVolumeDefaults();
    outOfRange.paramValues[0] = 201;
    KeyedArchive archive;
    archive.encode(QStringLiteral("KLineSettingKey2"),
                   QVariantMap{{"KLine_OHLCMA_SETTING_KEY", seven.archived(QString())},
                               {"KLine_OHLCMA_DEFAULT_SETTING_KEY", KLineSettingEntity::builtInPriceDefaults().archived({})},
                               {"KLine_VOLMA_SETTING_KEY", outOfRange.archived("VOL")},
                               {"KLine_VOLMA_DEFAULT_SETTING_KEY", KLineSettingEntity::builtInVolumeDefaults().archived("VOL")}});
    ASSERT_TRUE(archive.write(KLineSettingManager::defaultFileName()));
    KLineSettingManager settings(KLineSettingManager::defaultFileName());

    for (const KLineMASettingKind* kind : {&Price, &Volume}) {
        SCOPED_TRACE(nameOf(*kind));
        KLineMASettingPane pane(*kind, &settings);
        pane.view();
        pane.setObjectsValuesWithKLineSetting();
        EXPECT_EQ(pane.paramTF(0)->text(), "5");
        EXPECT_EQ(pane.paramTF(1)->text(), "10");
        EXPECT_EQ(pane.paramTF(kind->lineCount - 1)->text(), "1");
    }
}

TEST(KLineMASettingPane, TypingBoundsAFieldAtOnceAndStoresNothing)
{
    struct Case
    {
        const KLineMASettingKind& kind;
        Column column;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {Price, Column::Period, "400", "365"}, {Price, Column::Width, "12", "9"},  {Price, Column::Period, "0", "0"},
        {Price, Column::Period, "365", "365"}, {Volume, Column::Period, "300", "200"}, {Volume, Column::Width, "9", "8"},
        {Volume, Column::Width, "-4", "-4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.kind));
        SCOPED_TRACE(c.typed.toStdString());
        Pane p(c.kind);
        const KLineMASettings before = p.stored();
        QLineEdit* field = fieldOf(p.pane, c.column, 2);
        Pane::type(field, c.typed);
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_TRUE(p.reports.isEmpty());
        EXPECT_EQ(p.stored(), before);
        EXPECT_FALSE(QFile::exists(KLineSettingManager::defaultFileName()));
    }
}

TEST(KLineMASettingPane, CommittingAFieldStoresSavesAndReportsTheBoundedValue)
{
    struct Case
    {
        Column column;
        QString typed;
        // 0 stands for the kind's maximum.
        int committed;
    };
    const Case cases[] = {
        {Column::Period, "", 1},    {Column::Period, "0", 1},   {Column::Period, "-3", 1},  {Column::Period, "abc", 1},
        {Column::Period, "999", 0}, {Column::Period, "42", 42}, {Column::Period, "12ab", 12}, {Column::Width, "", 1},
        {Column::Width, "0", 1},    {Column::Width, "999", 0},  {Column::Width, "3", 3},
    };
    for (const KLineMASettingKind* kind : {&Price, &Volume}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(nameOf(*kind));
            SCOPED_TRACE(c.typed.toStdString());
            const int expected = c.committed ? c.committed : c.column == Column::Period ? kind->periodMax : kind->widthMax;
            Pane p(*kind);
            // Row 3.
            Pane::commit(fieldOf(p.pane, c.column, 2), c.typed);
            EXPECT_EQ(fieldOf(p.pane, c.column, 2)->text(), QString::number(expected));
            EXPECT_EQ(stepperOf(p.pane, c.column, 2)->value(), expected);
            EXPECT_EQ(entryOf(p.stored(), c.column, 2), expected);
            EXPECT_EQ(entryOf(p.saved(), c.column, 2), expected);
            EXPECT_EQ(p.reports, (QList<PaneReport>{{keyOf(*kind, c.column), 2, expected}}));
        }
    }
}

TEST(KLineMASettingPane, SteppersWrapOnePastEitherEndAndCopyOtherValues)
{
    struct Case
    {
        Column column;
        // Negative values count down from the kind's maximum + 1 (-1 is the maximum).
        int start;
        bool up;
        int expected;
    };
    const Case cases[] = {
        {Column::Period, -1, true, 1},  {Column::Period, 1, false, -1}, {Column::Period, 20, true, 21},
        {Column::Period, 20, false, 19}, {Column::Width, -1, true, 1},   {Column::Width, 1, false, -1},
        {Column::Width, 4, false, 3},
    };
    for (const KLineMASettingKind* kind : {&Price, &Volume}) {
        for (const Case& c : cases) {
            const int maximum = c.column == Column::Period ? kind->periodMax : kind->widthMax;
            const auto value = [&](int v) { return v < 0 ? maximum + 1 + v : v; };
            SCOPED_TRACE(testing::Message() << nameOf(*kind) << " from " << value(c.start) << (c.up ? " up" : " down"));
            Pane p(*kind);
            IntStepper* stepper = stepperOf(p.pane, c.column, 0);
            stepper->setValue(value(c.start));
            QTest::mouseClick(c.up ? stepper->upButton() : stepper->downButton(), Qt::LeftButton);
            const int expected = value(c.expected);
            EXPECT_EQ(stepper->value(), expected);
            EXPECT_EQ(fieldOf(p.pane, c.column, 0)->text(), QString::number(expected));
            EXPECT_EQ(entryOf(p.saved(), c.column, 0), expected);
            EXPECT_EQ(p.reports, (QList<PaneReport>{{keyOf(*kind, c.column), 0, expected}}));
        }
    }
}

TEST(KLineMASettingPane, ShowButtonsAndColourWellsReportTheirRow)
{
    for (const KLineMASettingKind* kind : {&Price, &Volume}) {
        SCOPED_TRACE(nameOf(*kind));
        Pane p(*kind);
        p.pane.indexLineBtn(0)->click();
        p.pane.indexLineBtn(kind->lineCount - 1)->click();

        ColorWell* well = p.pane.colorWell(3);
        QTest::mouseClick(well, Qt::LeftButton);
        QColorDialog* dialog = well->colorDialog();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();

        const QList<PaneReport> expected = {{kind->indexLineKey(), 0, 0},
                                            {kind->indexLineKey(), std::uint64_t(kind->lineCount - 1), 1},
                                            {kind->colorWellKey(), 3, QColor(10, 20, 30)}};
        EXPECT_EQ(p.reports, expected);
        const KLineMASettings saved = p.saved();
        EXPECT_EQ(saved.indexLine.first(), 0);
        EXPECT_EQ(saved.indexLine.last(), 1);
        EXPECT_EQ(saved.colorWell[3], QColor(10, 20, 30));
        EXPECT_EQ(well->color(), QColor(10, 20, 30));
    }
}

TEST(KLineMASettingPane, AnEqualValueIsStoredAndReportedAgain)
{
    Pane p(Price);
    Pane::commit(p.pane.paramTF(1), "10");
    Pane::commit(p.pane.paramTF(1), "10");
    EXPECT_EQ(p.reports, (QList<PaneReport>{{"MAparamValues", 1, 10}, {"MAparamValues", 1, 10}}));
    EXPECT_TRUE(QFile::exists(KLineSettingManager::defaultFileName()));
}

TEST(KLineMASettingPane, WithoutACallBlockChangesAreStillStoredAndSaved)
{
    Pane p(Volume);
    p.pane.setCallBlock(nullptr);
    Pane::commit(p.pane.paramTF(4), "33");
    QTest::mouseClick(p.pane.borderSizeStepper(4)->upButton(), Qt::LeftButton);
    EXPECT_TRUE(p.reports.isEmpty());
    EXPECT_EQ(p.saved().paramValues[4], 33);
    EXPECT_EQ(p.saved().borderSize[4], 2);
}

TEST(KLineMASettingPane, AnEntryOutsideTheKindStoresNothing)
{
    Pane p(Volume);
    p.pane.localizeKLineSettingWithKey("VOLMAparamValues", 5, 7);
    p.pane.localizeKLineSettingWithKey("MAparamValues", 0, 7);
    EXPECT_TRUE(p.reports.isEmpty());
    EXPECT_EQ(p.stored(), KLineSettingEntity::builtInVolumeDefaults());
    EXPECT_FALSE(QFile::exists(KLineSettingManager::defaultFileName()));
}

TEST(KLineMASettingPane, RestoringTheDefaultsTouchesOnlyItsKind)
{
    struct Case
    {
        const KLineMASettingKind& kind;
        const KLineMASettingKind& other;
    };
    const Case cases[] = {{Price, Volume}, {Volume, Price}};
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.kind));
        Pane p(c.kind);
        groupOf(p.settings, c.kind).paramValues[0] = 77;
        groupOf(p.settings, c.kind).indexLine[0] = 0;
        groupOf(p.settings, c.other).paramValues[0] = 66;
        p.pane.setObjectsValuesWithKLineSetting();
        // The file holds the defaults by the time the reset is reported.
        std::optional<int> savedAtReport;
        p.pane.setCallBlock([&](const QString& key, std::uint64_t index, const QVariant& value) {
            p.reports.append({key, index, value});
            savedAtReport = p.saved().paramValues[0];
        });

        QTest::mouseClick(p.pane.backToDefaultBtn(), Qt::LeftButton);

        EXPECT_EQ(p.reports, (QList<PaneReport>{{c.kind.resetKey, 0, 1}}));
        EXPECT_EQ(savedAtReport, 5);
        EXPECT_EQ(p.pane.paramTF(0)->text(), "5");
        EXPECT_TRUE(p.pane.indexLineBtn(0)->isChecked());
        EXPECT_EQ(p.stored(), c.kind.builtInDefaults());
        EXPECT_EQ(groupOf(p.settings, c.other).paramValues[0], 66);

        Pane::commit(p.pane.paramTF(0), "12");
        const auto entity = p.settings.getKLineSettingEntity();
        EXPECT_EQ(((*entity).*c.kind.defaults)()->paramValues[0], 5);
        EXPECT_EQ(p.stored().paramValues[0], 12);
    }
}

TEST(KLineMASettingPane, FieldsLeftWhileEditingCommitInRowOrderWhenThePaneDisappears)
{
    Pane p(Price);
    QWidget* view = p.pane.view();
    view->show();
    Pane::type(p.pane.borderSizeTF(2), "4");
    Pane::type(p.pane.paramTF(1), "400");
    Pane::commit(p.pane.paramTF(5), "8");
    p.reports.clear();

    view->hide();

    EXPECT_EQ(p.reports, (QList<PaneReport>{{"MAparamValues", 1, 365}, {"MABorderSize", 2, 4}}));
    EXPECT_EQ(p.saved().borderSize[2], 4);
}

TEST(KLineMASettingPane, LeavingAFieldCommitsOnlyAnEdit)
{
    Pane p(Price);
    QWidget* view = p.pane.view();
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    p.pane.paramTF(0)->setFocus();
    Pane::commit(p.pane.paramTF(0), "7");
    p.pane.paramTF(1)->setFocus();
    QTest::keyClicks(p.pane.paramTF(1), "3");
    p.pane.paramTF(2)->setFocus();
    p.pane.paramTF(3)->setFocus();
    EXPECT_EQ(p.reports, (QList<PaneReport>{{"MAparamValues", 0, 7}, {"MAparamValues", 1, 103}}));
}

TEST(KLineMASettingPane, ADestroyedPaneReportsAndStoresNothing)
{
    TemporaryDocuments documents;
    KLineSettingManager settings(KLineSettingManager::defaultFileName());
    QList<PaneReport> reports;
    {
        KLineMASettingPane pane(Volume, &settings);
        pane.setCallBlock([&](const QString& key, std::uint64_t index, const QVariant& value) {
            reports.append({key, index, value});
        });
        QWidget* view = pane.view();
        pane.setObjectsValuesWithKLineSetting();
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view));
        pane.paramTF(0)->setFocus();
        QTest::keyClicks(pane.paramTF(0), "7");
    }
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_FALSE(QFile::exists(KLineSettingManager::defaultFileName()));
}

#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <vector>

class ColorWell;
class IntStepper;
class KLineSettingManager;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBaseView;
struct KLineMASettingKind;

// A pane of the candlestick chart's settings window: one row per moving average of its
// kind (KLineMASettingKind: the price or the volume averages), each with its period, show
// flag, line width and colour. Every committed change is stored at once in the live
// settings of KLineSettingManager, the settings are saved, and the change is reported
// through the call block as (key, line index, value). A button restores the kind's
// defaults. The two panes are this class with their kind (KLineMASettingViewController,
// KLineVOLMASettingViewController).
//
// Fields are bounded while the user types (never above the kind's maximum) and commit on
// Return or on leaving them: empty, non-numeric or below 1 gives 1, above the maximum the
// maximum. A stepper one step past its range wraps round (above the maximum to 1, below 1
// to the maximum). When the pane's view disappears, a field still being edited commits.
// Main thread only.
class KLineMASettingPane : public QVBaseViewController
{
    Q_OBJECT

public:
    using CallBlock = std::function<void(const QString& key, std::uint64_t index, const QVariant& value)>;

    // A null manager means the shared one.
    explicit KLineMASettingPane(const KLineMASettingKind& kind, KLineSettingManager* settings = nullptr,
                                QObject* parent = nullptr);
    ~KLineMASettingPane() override;

    const KLineMASettingKind& kind() const { return m_kind; }
    // Replaces any earlier block; an empty one reports nothing.
    void setCallBlock(CallBlock block) { m_callBlock = std::move(block); }

    // Loads every control from the live settings of the kind.
    void setObjectsValuesWithKLineSetting();

    // The user's actions on row `line` (0-based); each acts on that row's controls only.
    void paramTFAction(int line);
    void paramStepperAction(int line);
    void indexLineBtnClicked(int line);
    void borderSizeTFAction(int line);
    void borderSizeStepperAction(int line);
    void colorWellAction(int line);
    void backToDefaultBtnClicked() { factoryReset(); }

    // Installs a deep copy of the kind's defaults, saves, reports the reset and reloads.
    void factoryReset();
    // Stores one entry of the kind's settings, saves them and reports the change, also when
    // the value equals the one held. A key or line outside the kind stores nothing.
    void localizeKLineSettingWithKey(const QString& key, std::uint64_t index, const QVariant& value);

    // Controls of row `line` (0-based), null outside the rows or before the view loads.
    QLineEdit* paramTF(int line) const;
    IntStepper* paramStepper(int line) const;
    QCheckBox* indexLineBtn(int line) const;
    QLineEdit* borderSizeTF(int line) const;
    IntStepper* borderSizeStepper(int line) const;
    ColorWell* colorWell(int line) const;
    QPushButton* backToDefaultBtn() const;
    QVBaseView* settingAreaView() const;

    void viewDidLoad() override;
    void viewDidDisappear() override;

protected:
    QWidget* loadView() override;

private:
    struct Row
    {
        QPointer<QLineEdit> paramTF;
        QPointer<IntStepper> paramStepper;
        QPointer<QCheckBox> indexLineBtn;
        QPointer<QLineEdit> borderSizeTF;
        QPointer<IntStepper> borderSizeStepper;
        QPointer<ColorWell> colorWell;
    };
    // The period or the width controls of a row, with their bound and key.
    struct NumberColumn
    {
        QLineEdit* field;
        IntStepper* stepper;
        int maximum;
        QString key;
    };

    const Row* row(int line) const;
    template <typename Control>
    Control* controlOf(int line, QPointer<Control> Row::*control) const;
    NumberColumn periodColumn(int line) const;
    NumberColumn widthColumn(int line) const;
    void buildRow(int line, QGridLayout* grid);
    void setViewState();
    void addNotification();
    static void textDidChanged(QLineEdit* field, int maximum);
    void commitField(const NumberColumn& column, int line);
    void commitStepper(const NumberColumn& column, int line);

    const KLineMASettingKind& m_kind;
    KLineSettingManager& m_settings;
    CallBlock m_callBlock;
    QPointer<QVBaseView> m_settingAreaView;
    QPointer<QPushButton> m_backToDefaultBtn;
    std::vector<Row> m_rows;
};

/*
 * Builds and runs a pane of moving-average rows for one setting kind. loadView lays out a header
 * row and one grid row per line of the kind, and buildRow connects each control's signal to an
 * action that carries the row's 0-based index. viewDidLoad then styles the area and installs the
 * typing bounds. Each action turns its control's state into a bounded value, mirrors it into the
 * row's other control, and passes it to localizeKLineSettingWithKey, which writes one entry of the
 * kind's live settings, saves through the manager and reports through the call block. factoryReset
 * installs a copy of the defaults and reloads every control through
 * setObjectsValuesWithKLineSetting.
 */
#include "GUI_Layer/ViewController/KLineMASettingPane.h"

#include "GUI_Layer/AppKit/ColorWell.h"
#include "GUI_Layer/AppKit/IntStepper.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Public/KLineMASettingKind.h"
#include "Public/KLineSettingManager.h"
#include "Public/LeadingNumbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Grid columns of a row, left to right; the period and width headers each span their field column
// and the stepper column beside it.
enum Column { NameColumn, PeriodColumn, PeriodStepperColumn, ShowColumn, WidthColumn, WidthStepperColumn, ColourColumn };

QLineEdit* numberField(QWidget* parent, int width)
{
    auto* field = new QLineEdit(parent);
    field->setFixedWidth(width);
    field->setAlignment(Qt::AlignRight);
    return field;
}

// Entry `index` of the list under the key's setting; false when the key or the index
// names none.
bool storeEntry(KLineMASettings& settings, const KLineMASettingKind& kind, const QString& key, std::uint64_t index,
                const QVariant& value)
{
    // Writes one list entry. The index is compared as unsigned 64-bit before any cast, so an index
    // at or past the size, however large, returns false and never reaches the qsizetype
    // conversion.
    const auto put = [&](auto& list, const auto& entry) {
        if (index >= std::uint64_t(list.size()))
            return false;
        list[qsizetype(index)] = entry;
        return true;
    };
    // The key is matched against the kind's four list keys in turn; the integer lists take
    // value.toInt(), the colour list the QColor held in the variant.
    if (key == kind.paramValuesKey())
        return put(settings.paramValues, value.toInt());
    if (key == kind.indexLineKey())
        return put(settings.indexLine, value.toInt());
    if (key == kind.borderSizeKey())
        return put(settings.borderSize, value.toInt());
    if (key == kind.colorWellKey())
        return put(settings.colorWell, value.value<QColor>());
    return false;
}

} // namespace

// Both members are references bound once: the kind must outlive the pane, and a null manager
// pointer binds the shared manager.
KLineMASettingPane::KLineMASettingPane(const KLineMASettingKind& kind, KLineSettingManager* settings, QObject* parent)
    : QVBaseViewController(parent)
    , m_kind(kind)
    , m_settings(settings ? *settings : KLineSettingManager::shareInstance())
{
}

// The base class deletes the view afterwards: a field losing the focus as it goes must not
// reach a pane being destroyed.
KLineMASettingPane::~KLineMASettingPane()
{
    // The block is cleared first so nothing reaches the caller from here on; then each control's
    // connections to this pane are cut, skipping any control whose QPointer is already null.
    m_callBlock = nullptr;
    for (const Row& row : m_rows) {
        for (QObject* control : std::initializer_list<QObject*>{row.paramTF, row.paramStepper, row.indexLineBtn,
                                                                row.borderSizeTF, row.borderSizeStepper, row.colorWell})
            if (control)
                disconnect(control, nullptr, this, nullptr);
    }
}

// ---- The layout ----------------------------------------------------------------------

QWidget* KLineMASettingPane::loadView()
{
    // Built from the inside out: the bordered grid area, then the reset button pushed right by a
    // stretch, with the whole view fixed to its size hint so the pane does not resize.
    auto* view = new QWidget;
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(14, 14, 14, 10);
    outer->setSpacing(10);

    m_settingAreaView = new QVBaseView(view);
    auto* grid = new QGridLayout(m_settingAreaView);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    // Row 0 holds the headers only; every setting row is placed from grid row 1 down.
    grid->addWidget(new QLabel(QStringLiteral("周期"), m_settingAreaView), 0, PeriodColumn, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("显示"), m_settingAreaView), 0, ShowColumn);
    grid->addWidget(new QLabel(QStringLiteral("线宽"), m_settingAreaView), 0, WidthColumn, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("颜色"), m_settingAreaView), 0, ColourColumn);
    grid->setColumnMinimumWidth(ShowColumn, 36);
    // Rows are built and appended in line order, so a line number is also the row's index in
    // m_rows.
    for (int line = 0; line < m_kind.lineCount; ++line)
        buildRow(line, grid);
    outer->addWidget(m_settingAreaView);

    m_backToDefaultBtn = new QPushButton(QStringLiteral("恢复默认设置"), view);
    // Return commits a field; it must not restore the defaults.
    m_backToDefaultBtn->setAutoDefault(false);
    connect(m_backToDefaultBtn, &QPushButton::clicked, this, &KLineMASettingPane::backToDefaultBtnClicked);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_backToDefaultBtn);
    outer->addLayout(buttons);

    // Fixing the size after every row is added makes the pane exactly as large as its rows need.
    view->setFixedSize(view->sizeHint());
    return view;
}

void KLineMASettingPane::buildRow(int line, QGridLayout* grid)
{
    QWidget* area = m_settingAreaView;
    Row row;
    row.paramTF = numberField(area, 44);
    row.paramStepper = new IntStepper(area);
    // Steppers run from 1 to the kind's maximum; what happens past either end is decided in
    // commitStepper.
    row.paramStepper->setRange(1, m_kind.periodMax);
    row.indexLineBtn = new QCheckBox(area);
    row.borderSizeTF = numberField(area, 30);
    row.borderSizeStepper = new IntStepper(area);
    row.borderSizeStepper->setRange(1, m_kind.widthMax);
    row.colorWell = new ColorWell(area);
    row.colorWell->setFixedSize(44, 22);

    const int gridRow = line + 1;
    grid->addWidget(new QLabel(m_kind.keyPrefix + QStringLiteral("MA") + QString::number(line + 1), area), gridRow,
                    NameColumn);
    grid->addWidget(row.paramTF, gridRow, PeriodColumn);
    grid->addWidget(row.paramStepper, gridRow, PeriodStepperColumn);
    grid->addWidget(row.indexLineBtn, gridRow, ShowColumn, Qt::AlignCenter);
    grid->addWidget(row.borderSizeTF, gridRow, WidthColumn);
    grid->addWidget(row.borderSizeStepper, gridRow, WidthStepperColumn);
    grid->addWidget(row.colorWell, gridRow, ColourColumn);

    // Qt ends editing on every focus loss, edited or not; only an edit commits.
    connect(row.paramTF, &QLineEdit::editingFinished, this, [this, line] {
        if (paramTF(line)->isModified())
            paramTFAction(line);
    });
    // Each signal hands only the row index to its action; the action reads the control's current
    // state itself.
    connect(row.paramStepper, &IntStepper::stepped, this, [this, line] { paramStepperAction(line); });
    connect(row.indexLineBtn, &QCheckBox::clicked, this, [this, line] { indexLineBtnClicked(line); });
    connect(row.borderSizeTF, &QLineEdit::editingFinished, this, [this, line] {
        if (borderSizeTF(line)->isModified())
            borderSizeTFAction(line);
    });
    connect(row.borderSizeStepper, &IntStepper::stepped, this, [this, line] { borderSizeStepperAction(line); });
    connect(row.colorWell, &ColorWell::colorChosen, this, [this, line] { colorWellAction(line); });
    // The Row is copied into m_rows; its QPointers make the accessors return null once a control
    // has been deleted.
    m_rows.push_back(row);
}

void KLineMASettingPane::viewDidLoad()
{
    // The base class runs first; addNotification walks m_rows, so it only reaches rows already
    // built.
    QVBaseViewController::viewDidLoad();
    setViewState();
    addNotification();
}

void KLineMASettingPane::setViewState()
{
    // A white fill at alpha 0.88 with a 0.2-wide border on all four sides.
    m_settingAreaView->setBackgroundColor(QColor::fromRgbF(1.0, 1.0, 1.0, 0.88));
    m_settingAreaView->setTopBorder(true);
    m_settingAreaView->setBottomBorder(true);
    m_settingAreaView->setLeftBorder(true);
    m_settingAreaView->setRightBorder(true);
    m_settingAreaView->setBorderWidth(0.2);
}

// Only the pane's own fields are bounded while the user types.
void KLineMASettingPane::addNotification()
{
    // textEdited fires only for the user's typing, not for setText, so loading or committing a
    // value never re-enters the bound.
    for (const Row& row : m_rows) {
        QLineEdit* period = row.paramTF;
        QLineEdit* width = row.borderSizeTF;
        connect(period, &QLineEdit::textEdited, this, [this, period] { textDidChanged(period, m_kind.periodMax); });
        connect(width, &QLineEdit::textEdited, this, [this, width] { textDidChanged(width, m_kind.widthMax); });
    }
}

// ---- Controls --------------------------------------------------------------------------

const KLineMASettingPane::Row* KLineMASettingPane::row(int line) const
{
    // Null for a negative or too-large line; the sign is checked before the size_t cast, so -1
    // cannot turn into a huge index.
    return line >= 0 && std::size_t(line) < m_rows.size() ? &m_rows[std::size_t(line)] : nullptr;
}

// Reads one QPointer member of the row through a pointer to member; data() gives null for a
// deleted control or a missing row.
template <typename Control>
Control* KLineMASettingPane::controlOf(int line, QPointer<Control> Row::*control) const
{
    const Row* r = row(line);
    return r ? (r->*control).data() : nullptr;
}

QLineEdit* KLineMASettingPane::paramTF(int line) const
{
    return controlOf(line, &Row::paramTF);
}

IntStepper* KLineMASettingPane::paramStepper(int line) const
{
    return controlOf(line, &Row::paramStepper);
}

QCheckBox* KLineMASettingPane::indexLineBtn(int line) const
{
    return controlOf(line, &Row::indexLineBtn);
}

QLineEdit* KLineMASettingPane::borderSizeTF(int line) const
{
    return controlOf(line, &Row::borderSizeTF);
}

IntStepper* KLineMASettingPane::borderSizeStepper(int line) const
{
    return controlOf(line, &Row::borderSizeStepper);
}

ColorWell* KLineMASettingPane::colorWell(int line) const
{
    return controlOf(line, &Row::colorWell);
}

QPushButton* KLineMASettingPane::backToDefaultBtn() const
{
    return m_backToDefaultBtn;
}

QVBaseView* KLineMASettingPane::settingAreaView() const
{
    return m_settingAreaView;
}

void KLineMASettingPane::setObjectsValuesWithKLineSetting()
{
    // The kind's settings are read from the entity through the kind's getter, a pointer to member
    // function.
    const auto entity = m_settings.getKLineSettingEntity();
    const KLineMASettings& settings = *((*entity).*m_kind.settings)();
    const qsizetype rows = qsizetype(m_rows.size());
    // If any of the four lists is shorter than the number of rows nothing is loaded: with 8 rows
    // and only 5 colours, every control keeps its old value.
    if (settings.paramValues.size() < rows || settings.indexLine.size() < rows || settings.borderSize.size() < rows
        || settings.colorWell.size() < rows)
        return;
    for (qsizetype line = 0; line < rows; ++line) {
        const Row& r = m_rows[std::size_t(line)];
        // A deleted period field stops loading at that row; earlier rows keep the values just set.
        if (!r.paramTF)
            return;
        // Field and stepper get the same number so both show the stored value.
        r.paramTF->setText(QString::number(settings.paramValues[line]));
        r.paramStepper->setValue(settings.paramValues[line]);
        // Only a stored 1 checks the box; any other value leaves it unchecked.
        r.indexLineBtn->setChecked(settings.indexLine[line] == 1);
        r.borderSizeTF->setText(QString::number(settings.borderSize[line]));
        r.borderSizeStepper->setValue(settings.borderSize[line]);
        r.colorWell->setColor(settings.colorWell[line]);
    }
}

// ---- Actions ---------------------------------------------------------------------------

KLineMASettingPane::NumberColumn KLineMASettingPane::periodColumn(int line) const
{
    // Bundling field, stepper, maximum and key lets commitField and commitStepper serve the period
    // and the width columns alike.
    return {paramTF(line), paramStepper(line), m_kind.periodMax, m_kind.paramValuesKey()};
}

KLineMASettingPane::NumberColumn KLineMASettingPane::widthColumn(int line) const
{
    return {borderSizeTF(line), borderSizeStepper(line), m_kind.widthMax, m_kind.borderSizeKey()};
}

void KLineMASettingPane::paramTFAction(int line)
{
    commitField(periodColumn(line), line);
}

void KLineMASettingPane::paramStepperAction(int line)
{
    commitStepper(periodColumn(line), line);
}

void KLineMASettingPane::borderSizeTFAction(int line)
{
    commitField(widthColumn(line), line);
}

void KLineMASettingPane::borderSizeStepperAction(int line)
{
    commitStepper(widthColumn(line), line);
}

void KLineMASettingPane::indexLineBtnClicked(int line)
{
    // The box's state after the click is stored as 1 or 0 in the show list.
    if (QCheckBox* button = indexLineBtn(line))
        localizeKLineSettingWithKey(m_kind.indexLineKey(), std::uint64_t(line), button->isChecked() ? 1 : 0);
}

void KLineMASettingPane::colorWellAction(int line)
{
    if (ColorWell* well = colorWell(line))
        localizeKLineSettingWithKey(m_kind.colorWellKey(), std::uint64_t(line), well->color());
}

// Stays visible while the user types, so no lower bound here: "0" commits as 1 later.
void KLineMASettingPane::textDidChanged(QLineEdit* field, int maximum)
{
    // A leading integer within the maximum leaves the typing as it is; with a maximum of 250,
    // typing 300 replaces the text with 250.
    if (leadingInteger(field->text()) <= maximum)
        return;
    field->setText(QString::number(maximum));
    // Still the user's edit, to be committed when the field is left.
    field->setModified(true);
}

void KLineMASettingPane::commitField(const NumberColumn& column, int line)
{
    // Nothing is stored when either control of the column has been deleted.
    if (!column.field || !column.stepper)
        return;
    const QString text = column.field->text();
    const qint64 typed = leadingInteger(text);
    // Clamps to 1..maximum. typed stays 64-bit until after the comparison, so a long run of digits
    // clamps to the maximum instead of overflowing the int. With a maximum of 250: "0" gives 1,
    // "999" gives 250, "" gives 1.
    const int value = text.isEmpty() || typed < 1 ? 1 : typed > column.maximum ? column.maximum : int(typed);
    // setText also resets the field's modified flag, so leaving the field again, or the pane
    // disappearing, does not commit it a second time.
    column.field->setText(QString::number(value));
    column.stepper->setValue(value);
    localizeKLineSettingWithKey(column.key, std::uint64_t(line), value);
}

void KLineMASettingPane::commitStepper(const NumberColumn& column, int line)
{
    if (!column.field || !column.stepper)
        return;
    int value = column.stepper->value();
    // Out-of-range values wrap round: with a maximum of 250, 251 becomes 1 and 0 becomes 250.
    if (value > column.maximum)
        value = 1;
    else if (value < 1)
        value = column.maximum;
    // The stepper is set back to the wrapped value and the field follows, so both show what is
    // stored.
    column.stepper->setValue(value);
    column.field->setText(QString::number(value));
    localizeKLineSettingWithKey(column.key, std::uint64_t(line), value);
}

// ---- Storing ---------------------------------------------------------------------------

void KLineMASettingPane::localizeKLineSettingWithKey(const QString& key, std::uint64_t index, const QVariant& value)
{
    // The entity is fetched fresh for each write. Only a write storeEntry accepts is saved and
    // reported, so an unknown key or an out-of-range index leaves the stored settings unchanged
    // and calls no block.
    const auto entity = m_settings.getKLineSettingEntity();
    if (!storeEntry(*((*entity).*m_kind.settings)(), m_kind, key, index, value))
        return;
    m_settings.saveKLineSettingEntityWithArchiver(entity);
    if (m_callBlock)
        m_callBlock(key, index, value);
}

void KLineMASettingPane::factoryReset()
{
    const auto entity = m_settings.getKLineSettingEntity();
    // A copy of the value: later edits of the settings never reach the defaults.
    ((*entity).*m_kind.setSettings)(std::make_shared<KLineMASettings>(*((*entity).*m_kind.defaults)()));
    m_settings.saveKLineSettingEntityWithArchiver(entity);
    // The reset is reported once, under the kind's reset key with index 0 and value 1, not entry
    // by entry.
    if (m_callBlock)
        m_callBlock(m_kind.resetKey, 0, 1);
    // Reloading after the save makes every control show the defaults just installed.
    setObjectsValuesWithKLineSetting();
}

// A field left while being edited commits by its own rule, in row order, period first.
void KLineMASettingPane::viewDidDisappear()
{
    // A field counts as being edited only while isModified holds; each commit's setText clears it,
    // so a field already committed is skipped.
    QVBaseViewController::viewDidDisappear();
    for (int line = 0; line < int(m_rows.size()); ++line) {
        if (QLineEdit* field = paramTF(line); field && field->isModified())
            paramTFAction(line);
        if (QLineEdit* field = borderSizeTF(line); field && field->isModified())
            borderSizeTFAction(line);
    }
}

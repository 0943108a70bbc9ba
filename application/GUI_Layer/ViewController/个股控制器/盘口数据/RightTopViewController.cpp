/*
 * Builds and drives the view of a single-stock page's top panel. The controller owns a
 * `RightTopPanelModel`, passes request, subscribe and unsubscribe calls to it, and redraws the
 * title fields from the model's change callback once the view is loaded. Its view comes from a
 * layout function registered under the controller's runtime class name, falling back to
 * `ViewController::loadView`. Layout functions assemble the panel from the `make*` helpers here,
 * which also record the title labels and buttons the controller later updates. The self-stock
 * button adds the stock to the self-stock store or removes it, and its face shows whether the
 * stock is listed.
 */
#include "RightTopViewController.h"

#include "PanKouColors.h"
#include "RightTopPanelModel.h"

#include "GUI_Layer/AppKit/FittedTextLabel.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "Platform/BundleImage.h"
#include "Platform/KeyCodeTable.h"
#include "Public/CustomInfo.h"
#include "Public/QVTools.h"
#include "Public/SelfStockStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QEvent>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int HeadHeight = 52;

// Hides the rows of a table that its parent area cuts, whenever the area or the table moves.
class WholeRowsKeeper : public QObject
{
public:
    // Parented to the table, so it is deleted with it. It watches the table's own moves and its
    // parent's resizes, and applies the rule once right away so a table placed before any event
    // starts with the right rows.
    explicit WholeRowsKeeper(QTableView* table)
        : QObject(table)
        , m_table(table)
    {
        table->installEventFilter(this);
        table->parentWidget()->installEventFilter(this);
        showWholeRows();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool moved = watched == m_table && event->type() == QEvent::Move;
        const bool resized = watched == m_table->parentWidget() && event->type() == QEvent::Resize;
        if (moved || resized)
            showWholeRows();
        return QObject::eventFilter(watched, event);
    }

private:
    void showWholeRows()
    {
        // With a parent 200 tall, the table at y 120 and rows of 18, room is 80. Rows ending at
        // 18, 36, 54 and 72 show; the fifth, ending at 90, is hidden. Every row is assumed to have
        // the default section size.
        const int room = m_table->parentWidget()->height() - m_table->y();
        const int rowHeight = m_table->verticalHeader()->defaultSectionSize();
        const int rows = m_table->model() ? m_table->model()->rowCount() : 0;
        for (int row = 0; row < rows; ++row)
            m_table->setRowHidden(row, (row + 1) * rowHeight > room);
    }

    QTableView* m_table;
};

// Hides the fields of a caption grid's rows that the grid's height cuts. The rows left need no
// more than that height, so the layout never squeezes them into one another.
class GridRowsKeeper : public QObject
{
public:
    // Parented to the grid and watching only the grid's own resizes.
    GridRowsKeeper(QWidget* grid, QGridLayout* layout)
        : QObject(grid)
        , m_grid(grid)
        , m_layout(layout)
    {
        grid->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_grid && event->type() == QEvent::Resize)
            showWholeRows();
        return QObject::eventFilter(watched, event);
    }

private:
    void showWholeRows()
    {
        const QMargins margins = m_layout->contentsMargins();
        // With a grid 60 tall and margins 2 over 3, room is 57. Rows of 18 end at 20, 38, 56 and
        // 74, so the first three rows show and the fourth is hidden.
        const int room = m_grid->height() - margins.bottom();
        int bottom = margins.top();
        for (int row = 0; row < m_layout->rowCount(); ++row) {
            bottom += rowHeightOf(row);
            for (int column = 0; column < m_layout->columnCount(); ++column) {
                if (QLayoutItem* item = m_layout->itemAtPosition(row, column); item && item->widget())
                    item->widget()->setVisible(bottom <= room);
            }
        }
    }

    int rowHeightOf(int row) const
    {
        // A row's height is the maximum height of its column-0 widget, which `makeCaptionGrid`
        // fixes on each caption; a row without one there counts as 0 tall.
        QLayoutItem* first = m_layout->itemAtPosition(row, 0);
        return first && first->widget() ? first->widget()->maximumHeight() : 0;
    }

    QWidget* m_grid;
    QGridLayout* m_layout;
};

constexpr int ButtonBarHeight = 28;
constexpr int Margin = 8;
constexpr int CodeGap = 8;

QHash<QString, RightTopViewController::Layout>& layouts()
{
    // Created on first use and shared by all controllers, keyed by class name.
    static QHash<QString, RightTopViewController::Layout> table;
    return table;
}

QKeySequence commandKey(Qt::Key key)
{
    // Combines the key with the modifier that `KeyCodeTable` maps the command flag to.
    return QKeySequence(QKeyCombination(KeyCodeTable::qtModifiers(KeyCodeTable::CommandFlag), key));
}


QLabel* styledTextField(QLabel* label, int pointSize, bool bold)
{
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    // The neutral colour is only a starting point; `showText` overwrites this palette role with
    // each title colour.
    palette.setColor(QPalette::WindowText, QVTools::neutralColor());
    label->setPalette(palette);
    return label;
}

// A title field: a long figure shrinks or ends in an ellipsis rather than be cut.
QLabel* makeTitleField(QWidget* parent, int pointSize, bool bold = false)
{
    return styledTextField(new FittedTextLabel(parent), pointSize, bold);
}

QVButton* plainButton(QWidget* parent, const QSize& size)
{
    auto* button = new QVButton(parent);
    button->setFixedSize(size);
    button->setTextColorDefault(QVTools::neutralColor());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
}

RightTopViewController::RightTopViewController(std::unique_ptr<RightTopPanelModel> model, ForumRule forumRule,
                                               const Services& services, QObject* parent)
    : PageTopPanel(parent),
      m_model(std::move(model)),
      m_forumRule(forumRule),
      m_selfStock(services.selfStock ? services.selfStock : &SelfStockStore::sharedInstance()),
      m_customInfo(services.customInfo ? services.customInfo : &CustomInfo::sharedInstance())
{
    // The model is owned here, so the captured `this` never outlives it. Changes that arrive
    // before the view is loaded do not build the view just to redraw it.
    m_model->setChangedCallback([this] {
        if (isViewLoaded())
            modelChanged();
    });
}

RightTopViewController::~RightTopViewController() = default;

ReceiveDispatchData* RightTopViewController::requester() const
{
    // Replies and pushes are dispatched to the model, not to the controller.
    return m_model.get();
}

void RightTopViewController::requestForStateData(const QString& code, const QString& market)
{
    m_model->requestForStateData(code, market);
}

void RightTopViewController::order()
{
    m_model->order();
}

void RightTopViewController::deleteOrder()
{
    m_model->deleteOrder();
}

void RightTopViewController::changeUpdateSelfStockButtonState()
{
    // Calling `view()` first lets loading create the button before it is used. The button is
    // re-enabled here after `updateSelfStock` disabled it.
    view();
    m_selfStockButton->setEnabled(true);
    showSelfStockFace(m_selfStock->getSelfStock().contains(m_model->stockKey()));
}

void RightTopViewController::showSelfStockFace(bool inList)
{
    // Not listed: the add image, no text, the add tool tip and command-=. Listed: no image, the
    // "－自选" text, the remove tool tip and command-minus.
    m_selfStockImage = inList ? QString() : QString::fromLatin1(AddSelfStockImage);
    m_selfStockButton->setBgImage(inList ? QPixmap() : BundleImage::named(m_selfStockImage));
    m_selfStockButton->setText(inList ? u"－自选"_s : QString());
    m_selfStockButton->setToolTip(inList ? u"从自选股删除"_s : u"加入自选股"_s);
    m_selfStockButton->setShortcut(commandKey(inList ? Qt::Key_Minus : Qt::Key_Equal));
    m_selfStockButton->update();
}

void RightTopViewController::updateSelfStock()
{
    view();
    // The button is disabled while the store works and re-enabled by
    // `changeUpdateSelfStockButtonState`. Without a stock it stays disabled and nothing is sent.
    m_selfStockButton->setEnabled(false);
    if (!m_model->hasStock())
        return;
    const QString key = m_model->stockKey();
    if (m_selfStock->getSelfStock().contains(key))
        m_selfStock->deleteSelfStockToServer(key);
    else
        m_selfStock->addSelfStockToServer(key);
}

void RightTopViewController::showTorvickWebWindow()
{
    // The block gets an empty string; without a block the click does nothing.
    if (m_openUrlBlock)
        m_openUrlBlock(QString());
}

void RightTopViewController::setMyOpenURLBlock(OpenUrlBlock block)
{
    // A null block is ignored, so it cannot clear one already set.
    if (block)
        m_openUrlBlock = std::move(block);
}

bool RightTopViewController::isForumButtonHidden(ForumRule rule, const CustomInfo& customInfo)
{
    switch (rule) {
    case ForumRule::HiddenByHideTvk:
        // Hidden only in the customized version, and then only when the store's value for the key
        // is true, with true passed as its default argument.
        return customInfo.isQSCustomizedVersion() && customInfo.getBooleanValueOfKey(u"HIDETVK"_s, true);
    case ForumRule::HiddenWhenCustomized:
        return customInfo.isQSCustomizedVersion();
    case ForumRule::None:
    case ForumRule::NeverHidden:
        break;
    }
    return false;
}

void RightTopViewController::registerLayout(const QString& className, Layout layout)
{
    // `QHash::insert` replaces a layout already registered under the same name; `layoutFor` gives
    // an empty function for unknown names.
    layouts().insert(className, std::move(layout));
}

RightTopViewController::Layout RightTopViewController::layoutFor(const QString& className)
{
    return layouts().value(className);
}

QStringList RightTopViewController::registeredLayouts()
{
    QStringList names = layouts().keys();
    // Sorted so the list does not depend on hash order.
    names.sort();
    return names;
}

QVButton* RightTopViewController::makeSelfStockButton(QWidget* parent)
{
    m_selfStockButton = plainButton(parent, QSize(52, 20));
    connect(m_selfStockButton, &QAbstractButton::clicked, this, [this] { updateSelfStock(); });
    // A new button starts with the "add" face until `changeUpdateSelfStockButtonState` checks the
    // store.
    showSelfStockFace(false);
    return m_selfStockButton;
}

QVButton* RightTopViewController::makeForumButton(QWidget* parent)
{
    m_forumButton = plainButton(parent, QSize(40, 20));
    m_forumButton->setText(u"讨论"_s);
    m_forumButton->setToolTip(u"个股讨论"_s);
    connect(m_forumButton, &QAbstractButton::clicked, this, [this] { showTorvickWebWindow(); });
    return m_forumButton;
}

void RightTopViewController::setTitleFields(QLabel* price, QLabel* change, QLabel* changePercent)
{
    m_priceField = price;
    m_changeField = change;
    m_changePercentField = changePercent;
}

RightTopViewController::HeadFields RightTopViewController::makeHead(QWidget* parent, int priceGap)
{
    HeadFields head{};
    head.view = new QVBaseView(parent);
    head.view->setFixedHeight(HeadHeight);
    auto* rows = new QVBoxLayout(head.view);
    rows->setContentsMargins(Margin, 4, Margin, 4);
    rows->setSpacing(2);
    auto* identity = new QHBoxLayout;
    identity->setSpacing(CodeGap);
    head.name = makeTextField(head.view, 13, true);
    head.code = makeTextField(head.view, 12);
    identity->addWidget(head.name);
    identity->addWidget(head.code);
    identity->addStretch();
    auto* prices = new QHBoxLayout;
    prices->setSpacing(priceGap);
    head.price = makeTitleField(head.view, 14, true);
    head.change = makeTitleField(head.view, 12);
    head.changePercent = makeTitleField(head.view, 12);
    prices->addWidget(head.price);
    prices->addWidget(head.change);
    prices->addWidget(head.changePercent);
    prices->addStretch();
    rows->addLayout(identity);
    rows->addLayout(prices);
    // The three price labels become the title fields `showTitle` draws into; a later head replaces
    // them.
    setTitleFields(head.price, head.change, head.changePercent);
    return head;
}

QVBaseView* RightTopViewController::makeButtonBar(QWidget* parent, bool withForumButton)
{
    auto* bar = new QVBaseView(parent);
    bar->setFixedHeight(ButtonBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(Margin, 0, Margin, 0);
    row->addWidget(makeSelfStockButton(bar));
    // Without a forum button `m_forumButton` stays null, and `viewDidLoad` has nothing to hide.
    if (withForumButton)
        row->addWidget(makeForumButton(bar));
    row->addStretch();
    return bar;
}

QLabel* RightTopViewController::makeTextField(QWidget* parent, int pointSize, bool bold)
{
    return styledTextField(new QLabel(parent), pointSize, bold);
}

QVBaseView* RightTopViewController::makeImbalanceArea(QWidget* parent, QLabel*& caption, QLabel*& ratio,
                                                      QLabel*& difference)
{
    constexpr int ImbalanceHeight = 24;
    auto* area = new QVBaseView(parent);
    area->setFixedHeight(ImbalanceHeight);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(Margin, 0, Margin, 0);
    caption = makeTextField(area, 12);
    caption->setText(u"委比"_s);
    ratio = makeTextField(area, 12);
    // Only the first caption is handed back; the difference caption stays private to the row.
    QLabel* differenceCaption = makeTextField(area, 12);
    differenceCaption->setText(u"委差"_s);
    difference = makeTextField(area, 12);
    row->addWidget(caption);
    row->addWidget(ratio, 1, Qt::AlignRight);
    row->addSpacing(16);
    row->addWidget(differenceCaption);
    row->addWidget(difference, 1, Qt::AlignRight);
    return area;
}

QVBaseView* RightTopViewController::makeCaptionGrid(QWidget* parent, const QList<GridRow>& rows,
                                                    QHash<int, QLabel*>& values, int rowHeight)
{
    constexpr int PointSize = 10;
    auto* area = new QVBaseView(parent);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(Margin, 2, Margin, 3);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    for (int row = 0; row < rows.size(); ++row) {
        for (int pair = 0; pair < rows[row].size(); ++pair) {
            // Pair p of a row takes columns 2p and 2p+1. A key used twice leaves only its later
            // value label in `values`.
            const auto& [caption, key] = rows[row][pair];
            QLabel* captionField = makeTextField(area, PointSize);
            captionField->setText(caption);
            // Only the caption's height is fixed; `GridRowsKeeper` reads it as the row's height.
            captionField->setFixedHeight(rowHeight);
            QLabel* value = makeTextField(area, PointSize);
            value->setText(u"--"_s);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(captionField, row, pair * 2);
            grid->addWidget(value, row, pair * 2 + 1);
            values.insert(key, value);
        }
    }
    // The value columns share the spare width, and column 2 keeps at least 44 pixels between the
    // two pairs of a row.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(2, 44);
    // The 5 covers the top margin of 2 and the bottom margin of 3: four rows of 18 give a height
    // of 77.
    area->setFixedHeight(rowHeight * int(rows.size()) + 5);
    return area;
}

void RightTopViewController::letRowsGiveWay(QVBaseView* grid)
{
    auto* layout = grid ? qobject_cast<QGridLayout*>(grid->layout()) : nullptr;
    if (!layout)
        return;
    // Lowering only the minimum lets the layout shrink the grid below its fixed height but not
    // grow it past its maximum; the keeper then hides rows that no longer fit. A grid without a
    // `QGridLayout` is left as it is.
    grid->setMinimumHeight(1);
    new GridRowsKeeper(grid, layout);
}

void RightTopViewController::styleAreas(QVBaseView* head, QVBaseView* buttonBar, const QList<QVBaseView*>& areas)
{
    drawBottomBorder(head, PanKouColors::Border);
    drawBottomBorder(buttonBar, PanKouColors::Border);
    buttonBar->setBackgroundColor(PanKouColors::BarFill);
    for (QVBaseView* area : areas)
        drawBottomBorder(area, PanKouColors::AreaBorder);
}

void RightTopViewController::drawBottomBorder(QVBaseView* view, const QColor& color)
{
    view->setBottomBorder(true);
    view->setBorderWidth(1);
    view->setBorderColor(color);
}

void RightTopViewController::fillScrollable(QAbstractScrollArea* area, const QColor& color)
{
    // The viewport is a separate widget with its own background, so both it and the area get the
    // colour, in the Window and Base roles.
    for (QWidget* widget : {static_cast<QWidget*>(area), area->viewport()}) {
        widget->setAutoFillBackground(true);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::Base, color);
        widget->setPalette(palette);
    }
}

QTableView* RightTopViewController::makeQuoteTable(QWidget* parent, QAbstractItemModel* model, int rowHeight,
                                                   const QList<int>& labelColumns)
{
    auto* table = new QTableView(parent);
    table->setModel(model);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // The minimum is set before the default so a `rowHeight` below the header's minimum is not
    // raised.
    table->verticalHeader()->setMinimumSectionSize(rowHeight);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int column : labelColumns)
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is fixed to the model's row count at this moment; scroll bars are off, so rows
    // beyond it are not reachable.
    table->setFixedHeight(rowHeight * model->rowCount());
    return table;
}

void RightTopViewController::keepRowsWhole(QTableView* table)
{
    // A table without a parent is left without a keeper, since the room is measured in its parent.
    if (table && table->parentWidget())
        new WholeRowsKeeper(table);
}

QWidget* RightTopViewController::loadView()
{
    const Layout layout = layoutFor(QString::fromLatin1(metaObject()->className()));
    // The lookup uses the runtime class name, so each subclass needs its own registration;
    // unregistered classes get the base view.
    return layout ? layout(*this) : ViewController::loadView();
}

void RightTopViewController::viewDidLoad()
{
    // The hiding rule is applied only once the layout has made the buttons.
    if (m_forumButton)
        m_forumButton->setHidden(isForumButtonHidden(m_forumRule, *m_customInfo));
    // When the layout made no self-stock button, one is parented straight to the view so the
    // self-stock methods always find one.
    if (!m_selfStockButton)
        makeSelfStockButton(view());
}

void RightTopViewController::modelChanged()
{
    showTitle();
}

void RightTopViewController::showTitle()
{
    const RightTopPanelModel::Title title = m_model->title();
    for (const auto& [label, field] : {std::pair{m_priceField, title.price}, std::pair{m_changeField, title.change},
                                       std::pair{m_changePercentField, title.changePercent}}) {
        // Labels never registered as title fields are null and skipped; an invalid colour leaves
        // the label's colour as it was.
        if (label)
            showText(label, field.text, field.color);
    }
}

void RightTopViewController::layOutHead(const HeadFields& head)
{
    // The column is activated before the head so the head's fields get their geometry now, not
    // when the layouts next run.
    if (QLayout* column = view()->layout())
        column->activate();
    head.view->layout()->activate();
}

void RightTopViewController::showText(QLabel* label, const QString& text, const QColor& color)
{
    label->setText(text);
    if (!color.isValid())
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QWidget* RightTopViewController::stackedView(int minimumWidth, const QList<QWidget*>& areas)
{
    auto* view = new QWidget;
    view->setMinimumWidth(minimumWidth);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* area : areas)
        column->addWidget(area);
    // The trailing stretch keeps the areas at the top at their own heights and takes the spare
    // height below them.
    column->addStretch();
    return view;
}

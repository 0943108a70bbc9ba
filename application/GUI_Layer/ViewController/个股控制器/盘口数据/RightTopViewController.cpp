#include "RightTopViewController.h"

#include "RightTopPanelModel.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "Platform/BundleImage.h"
#include "Platform/KeyCodeTable.h"
#include "Public/CustomInfo.h"
#include "Public/QVTools.h"
#include "Public/SelfStockStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QHash<QString, RightTopViewController::Layout>& layouts()
{
    static QHash<QString, RightTopViewController::Layout> table;
    return table;
}

QKeySequence commandKey(Qt::Key key)
{
    return QKeySequence(QKeyCombination(KeyCodeTable::qtModifiers(KeyCodeTable::CommandFlag), key));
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
    : ViewController(parent),
      m_model(std::move(model)),
      m_forumRule(forumRule),
      m_selfStock(services.selfStock ? services.selfStock : &SelfStockStore::sharedInstance()),
      m_customInfo(services.customInfo ? services.customInfo : &CustomInfo::sharedInstance())
{
    m_model->setChangedCallback([this] {
        if (isViewLoaded())
            modelChanged();
    });
}

RightTopViewController::~RightTopViewController() = default;

ReceiveDispatchData* RightTopViewController::requester() const
{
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
    view();
    m_selfStockButton->setEnabled(true);
    showSelfStockFace(m_selfStock->getSelfStock().contains(m_model->stockKey()));
}

void RightTopViewController::showSelfStockFace(bool inList)
{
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
    if (m_openUrlBlock)
        m_openUrlBlock(QString());
}

void RightTopViewController::setMyOpenURLBlock(OpenUrlBlock block)
{
    if (block)
        m_openUrlBlock = std::move(block);
}

bool RightTopViewController::isForumButtonHidden(ForumRule rule, const CustomInfo& customInfo)
{
    switch (rule) {
    case ForumRule::HiddenByHideTvk:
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
    layouts().insert(className, std::move(layout));
}

RightTopViewController::Layout RightTopViewController::layoutFor(const QString& className)
{
    return layouts().value(className);
}

QStringList RightTopViewController::registeredLayouts()
{
    QStringList names = layouts().keys();
    names.sort();
    return names;
}

QVButton* RightTopViewController::makeSelfStockButton(QWidget* parent)
{
    m_selfStockButton = plainButton(parent, QSize(52, 20));
    connect(m_selfStockButton, &QAbstractButton::clicked, this, [this] { updateSelfStock(); });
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

QVBaseView* RightTopViewController::makeHead(QWidget* parent, HeadFields& fields)
{
    constexpr int Margin = 8;
    auto* area = new QVBaseView(parent);
    area->setFixedHeight(52);
    fields = {textField(area, 13, true), textField(area, 12), textField(area, 14, true), textField(area, 12),
              textField(area, 12)};
    fields.name->move(Margin, 4);
    fields.code->move(Margin, 6);
    for (QLabel* field : {fields.price, fields.change, fields.percent})
        field->move(Margin, field == fields.price ? 26 : 28);
    setTitleFields(fields.price, fields.change, fields.percent);
    return area;
}

void RightTopViewController::layoutHead(const HeadFields& fields, int nameMax, int priceMax, int changeMax)
{
    constexpr int Gap = 8;
    const auto fit = [](QLabel* label, int maxWidth) {
        label->adjustSize();
        if (maxWidth > 0 && label->width() > maxWidth)
            label->resize(maxWidth, label->height());
    };
    const auto placeAfter = [](QLabel* label, const QLabel* left) {
        label->move(left->x() + left->width() + Gap, label->y());
    };
    fit(fields.name, nameMax);
    fit(fields.code, 0);
    placeAfter(fields.code, fields.name);
    fit(fields.price, priceMax);
    fit(fields.change, changeMax);
    placeAfter(fields.change, fields.price);
    fit(fields.percent, 0);
    placeAfter(fields.percent, fields.change);
}

QVBaseView* RightTopViewController::makeImbalanceArea(QWidget* parent, QLabel*& caption, QLabel*& ratio,
                                                      QLabel*& difference)
{
    auto* area = new QVBaseView(parent);
    area->setFixedHeight(24);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(8, 0, 8, 0);
    caption = textField(area, 12);
    caption->setText(u"委比"_s);
    ratio = textField(area, 12);
    QLabel* differenceCaption = textField(area, 12);
    differenceCaption->setText(u"委差"_s);
    difference = textField(area, 12);
    row->addWidget(caption);
    row->addWidget(ratio, 1, Qt::AlignRight);
    row->addSpacing(16);
    row->addWidget(differenceCaption);
    row->addWidget(difference, 1, Qt::AlignRight);
    return area;
}

QVBaseView* RightTopViewController::makeFunctionArea(QWidget* parent)
{
    auto* area = new QVBaseView(parent);
    area->setFixedHeight(28);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(makeSelfStockButton(area));
    row->addStretch();
    return area;
}

QLabel* RightTopViewController::textField(QWidget* parent, int pointSize, bool bold)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    showField(label, QString(), QVTools::neutralColor());
    return label;
}

void RightTopViewController::showField(QLabel* label, const QString& text, const QColor& color)
{
    if (!label)
        return;
    label->setText(text);
    if (!color.isValid())
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QVBoxLayout* RightTopViewController::makeColumn(QWidget* view, int width)
{
    view->setMinimumWidth(width);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

void RightTopViewController::styleAreas(QVBaseView* head, QVBaseView* buttonBar, const QList<QVBaseView*>& areas)
{
    const auto borderBelow = [](QVBaseView* view, const QColor& color) {
        view->setBottomBorder(true);
        view->setBorderWidth(1);
        view->setBorderColor(color);
    };
    const QColor headBorder(212, 221, 226);
    borderBelow(head, headBorder);
    borderBelow(buttonBar, headBorder);
    buttonBar->setBackgroundColor(QColor(226, 233, 239));
    for (QVBaseView* area : areas)
        borderBelow(area, QColor(229, 229, 229));
}

QVBaseView* RightTopViewController::makeCaptionGrid(QWidget* parent, const QList<GridRow>& rows,
                                                    QHash<int, QLabel*>& values)
{
    constexpr int RowHeight = 20;
    constexpr int PointSize = 10;
    auto* area = new QVBaseView(parent);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(8, 2, 8, 3);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    for (int row = 0; row < rows.size(); ++row) {
        for (int pair = 0; pair < rows[row].size(); ++pair) {
            const auto& [caption, key] = rows[row][pair];
            QLabel* captionField = textField(area, PointSize);
            captionField->setText(caption);
            captionField->setFixedHeight(RowHeight);
            QLabel* value = textField(area, PointSize);
            value->setText(u"--"_s);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(captionField, row, pair * 2);
            grid->addWidget(value, row, pair * 2 + 1);
            values.insert(key, value);
        }
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(2, 44);
    area->setFixedHeight(RowHeight * int(rows.size()) + 5);
    return area;
}

QColor RightTopViewController::areaFill()
{
    return QColor(248, 249, 251);
}

QWidget* RightTopViewController::loadView()
{
    const Layout layout = layoutFor(QString::fromLatin1(metaObject()->className()));
    return layout ? layout(*this) : ViewController::loadView();
}

void RightTopViewController::viewDidLoad()
{
    if (m_forumButton)
        m_forumButton->setHidden(isForumButtonHidden(m_forumRule, *m_customInfo));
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
    showField(m_priceField, title.price.text, title.price.color);
    showField(m_changeField, title.change.text, title.change.color);
    showField(m_changePercentField, title.changePercent.text, title.changePercent.color);
}

#include "GUI_Layer/ViewController/AppCenterTableviewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTableView.h"
#include "GUI_Layer/ViewController/AppCenterRowDelegate.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"
#include "Platform/PropertyList.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int TitleHeight = 30;
constexpr int RowHeight = 56;

} // namespace

QString AppCenterTableviewController::bundledResource()
{
    return qEnvironmentVariable("QOVAN_APP_CENTER", QStringLiteral(":/AppCenter.plist"));
}

AppCenterTableviewController::AppCenterTableviewController(QString resource, QObject* parent)
    : ViewController(parent)
    , m_resource(std::move(resource))
{
}

const QVariantList& AppCenterTableviewController::YingYongDataSource()
{
    if (m_dataSource.isEmpty())
        m_dataSource = PropertyList::readArray(m_resource).value_or(QVariantList());
    return m_dataSource;
}

void AppCenterTableviewController::setSwitchWebVcBlock(SwitchBlock block)
{
    if (block)
        m_switchWebVcBlock = std::move(block);
}

QWidget* AppCenterTableviewController::loadView()
{
    m_viewForAppCenter = new QVBaseView;
    m_viewForAppCenter->setRightBorder(true);
    m_viewForAppCenter->setBorderWidth(1);
    m_viewForAppCenter->setBorderColor(PanKouColors::Border);
    auto* layout = new QVBoxLayout(m_viewForAppCenter);
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(0);

    m_titleView = new QVBaseView(m_viewForAppCenter);
    m_titleView->setBackgroundColor(PanKouColors::BarFill);
    m_titleView->setFixedHeight(TitleHeight);
    auto* title = new QVBoxLayout(m_titleView);
    title->setContentsMargins(0, 0, 0, 0);
    m_backBtn = new QVButton(m_titleView);
    m_backBtn->setText(QStringLiteral("应用中心"));
    m_backBtn->setFixedHeight(TitleHeight);
    m_backBtn->setBackgroundColor(PanKouColors::BarFill);
    m_backBtn->setTextColorDefault(PanKouColors::ItemText);
    m_backBtn->setBottomBorder(true);
    m_backBtn->setBorderWidth(1);
    m_backBtn->setBorderColor(PanKouColors::Border);
    title->addWidget(m_backBtn);
    layout->addWidget(m_titleView);

    m_thumbnailTable = new QVTableView(m_viewForAppCenter);
    m_rows = new QStandardItemModel(0, 1, m_thumbnailTable);
    m_thumbnailTable->setModel(m_rows);
    m_thumbnailTable->horizontalHeader()->hide();
    m_thumbnailTable->horizontalHeader()->setStretchLastSection(true);
    m_thumbnailTable->verticalHeader()->hide();
    m_thumbnailTable->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_thumbnailTable->setShowGrid(false);
    m_thumbnailTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_thumbnailTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_thumbnailTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* rows = new AppCenterRowDelegate(m_thumbnailTable);
    rows->setGradient(Gradient(PanKouColors::SelectedRow, PanKouColors::SelectedRow));
    m_thumbnailTable->setItemDelegate(rows);
    connect(m_thumbnailTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AppCenterTableviewController::tableViewSelectionDidChange);
    layout->addWidget(m_thumbnailTable, 1);
    return m_viewForAppCenter;
}

void AppCenterTableviewController::viewDidLoad()
{
    reloadData();
    if (m_rows->rowCount() > 0)
        m_thumbnailTable->selectRow(0);
}

void AppCenterTableviewController::reloadData()
{
    view();
    m_rows->setRowCount(0);
    for (const QVariant& entry : YingYongDataSource())
        m_rows->appendRow(AppCenterRowDelegate::rowOf(entry.toMap()));
}

void AppCenterTableviewController::tableViewSelectionDidChange()
{
    const QModelIndexList selected = m_thumbnailTable->selectionModel()->selectedRows();
    if (selected.isEmpty() || !m_switchWebVcBlock)
        return;
    const int row = selected.first().row();
    if (row < m_dataSource.size())
        m_switchWebVcBlock(m_dataSource.at(row).toMap().value(QStringLiteral("YingYongURL")));
}

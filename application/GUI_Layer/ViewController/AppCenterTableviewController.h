#pragma once

#include "Platform/ViewController.h"

#include <QString>
#include <QVariant>

#include <functional>

class QVBaseView;
class QVButton;
class QVTableView;
class QStandardItemModel;

// The app centre: the list of web applications of the property list "AppCenter" (an array of
// entries with "YingYongImageName", "YingYongName", "YingYongBriefIntro" and "YingYongURL"),
// under a title button. Row 0 is selected when the view loads; each change of the selected row
// calls the block with that entry's address (choosing the selected row again changes nothing).
// The entries are read on first use, and again while the list is missing or unreadable.
// GUI thread only.
class AppCenterTableviewController : public ViewController
{
    Q_OBJECT

public:
    using SwitchBlock = std::function<void(const QVariant& address)>;

    // The bundled list, or the file QOVAN_APP_CENTER names (the run command's list of loopback
    // applications).
    static QString bundledResource();

    explicit AppCenterTableviewController(QString resource = bundledResource(), QObject* parent = nullptr);

    const QVariantList& YingYongDataSource();
    // A null block is ignored.
    void setSwitchWebVcBlock(SwitchBlock block);

    void viewDidLoad() override;
    void reloadData();
    void tableViewSelectionDidChange();

    QVTableView* thumbnailTable() const { return m_thumbnailTable; }
    QVBaseView* titleView() const { return m_titleView; }
    QVButton* backBtn() const { return m_backBtn; }
    QVBaseView* viewForAppCenter() const { return m_viewForAppCenter; }

protected:
    QWidget* loadView() override;

private:
    QString m_resource;
    QVariantList m_dataSource;
    SwitchBlock m_switchWebVcBlock;
    QStandardItemModel* m_rows = nullptr;
    QVTableView* m_thumbnailTable = nullptr;
    QVBaseView* m_titleView = nullptr;
    QVButton* m_backBtn = nullptr;
    QVBaseView* m_viewForAppCenter = nullptr;
};

#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"
#include "GUI_Layer/AppKit/QVCustomWindowController.h"
#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"

#include <QPointer>
#include <QStringList>
#include <QStringListModel>

#include <optional>

class MacDataService;
class NotificationCenter;
class QKeyEvent;
class QVBaseView;
class QVCustomTextFieldForKBSpirit;
class QVTableView;
class SelfStockStore;
struct Notification;

// The type-ahead search window of the main window: a floating window whose input
// collects typed keys; every change of the text asks the quote server for matches
// (instance 10070) and the list shows the accepted answer lines, with the quick key
// equal to the text, if any, as the first row. Choosing a stock opens it on the
// single-stock page; choosing a quick key hands its code to the main window. The
// window closes after a choice, on the Escape notification, when it stops being the
// active window and when its text becomes empty. GUI thread only.
class QVKeyboardSpiritWindowController : public QVCustomWindowController, public ReceiveDispatchData
{
    Q_OBJECT

public:
    struct QuickKey
    {
        const char* key;
        const char* title;
    };
    static const QuickKey QuickKeys[21];

    // Null members take the shared ones.
    struct Collaborators
    {
        MacDataService* dataService = nullptr;
        SelfStockStore* selfStocks = nullptr;
        NotificationCenter* center = nullptr;
    };

    explicit QVKeyboardSpiritWindowController(QObject* parent = nullptr);
    explicit QVKeyboardSpiritWindowController(const Collaborators& collaborators, QObject* parent = nullptr);
    ~QVKeyboardSpiritWindowController() override;

    void windowDidLoad() override;

    QVTableView* keyboardTable() const;
    QVCustomTextFieldForKBSpirit* keyboardTextField() const;
    const QStringList& resultMArray() const { return m_resultMArray; }
    const std::optional<QString>& quickKeyInfo() const { return m_quickKeyInfo; }
    // The rows shown: the quick-key row first when there is one, then the results.
    QStringList rowTexts() const;

    // Appends the key's printable characters to the text and searches.
    void keyDownThenRequest(const QKeyEvent* event);
    // A key that reached the window rather than the input (e.g. while the list has the focus).
    void keyDown(const QKeyEvent* event);
    void requestWithProtocol(const QString& text);
    void matchQuickKey(const QString& text);
    void parseSearchData(const QByteArray& reply);
    void keyboardSpiritRowDoubleClicked();
    void jumpToGeGuControllerWithStockCode(const QString& code, const QString& market);

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesFailures() const override { return true; }
    void failToReceiveStuffData(long instanceId) override;

    // The title strip's colour for each theme.
    void setToolBarStateWhite();
    void setToolBarStateBlack();
    QColor toolBarColor() const;

protected:
    QWidget* loadWindow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initAllObject();
    void addNotificationForSelf();
    void textDidChange(const Notification& notification);
    void tableBeFirstResponder(const Notification& notification);
    void windowDidResign();
    void windowShouldCloseByESC();
    void emptyAndClose();
    void clearResults();
    void reloadData();
    void selectRow(int row);
    int selectedRow() const;

    MacDataService* m_dataService;
    SelfStockStore* m_selfStocks;
    NotificationCenter* m_center;
    QStringList m_resultMArray;
    std::optional<QString> m_quickKeyInfo;
    QStringListModel m_rows;
    QVTableRowView_Highlight m_rowView;
    QPointer<QVBaseView> m_toolBar;
    QPointer<QVTableView> m_keyboardTable;
    QPointer<QVCustomTextFieldForKBSpirit> m_keyboardTextField;
};

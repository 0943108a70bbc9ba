#pragma once

#include "GUI_Layer/AppKit/QVCustomWindowController.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <memory>

class KLineMASettingPane;
class KLineMASettingViewController;
class KLineSettingDelegate;
class KLineSettingManager;
class KLineVOLMASettingViewController;
class ModalRunner;
class NotificationCenter;
class QDialog;
class QPushButton;
struct Notification;

// The modal window in which the user edits the candlestick chart's moving averages: type 0
// shows the price averages' pane under "K线均线用法与设置", type 1 the volume averages'
// under "VOL成交量用法与设置" (other types change nothing). Each pane is made on first need
// and kept; every showing gives it a new call block and reloads it from the settings. The
// changes it reports go to the delegate with the type shown, while both the window and the
// delegate live. The window is as wide as the pane and 22 points higher (the strip with
// the Escape button), its lower-left corner kept. Closing it or its Escape button ends the
// modal run. GUI thread only.
class QVKLineSettingWindowController : public QVCustomWindowController
{
    Q_OBJECT

public:
    static constexpr int EscapeStripHeight = 22;

    // Null members take the shared ones.
    struct Collaborators
    {
        ModalRunner* modalRunner = nullptr;
        KLineSettingManager* settings = nullptr;
        NotificationCenter* center = nullptr;
    };

    explicit QVKLineSettingWindowController(QObject* parent = nullptr);
    explicit QVKLineSettingWindowController(const Collaborators& collaborators, QObject* parent = nullptr);
    ~QVKLineSettingWindowController() override;

    // Held weakly: a delegate that is not also a QObject is not kept.
    KLineSettingDelegate* kLineSettingDelegate() const;
    void setKLineSettingDelegate(KLineSettingDelegate* delegate);
    std::uint64_t mySettingType() const { return m_mySettingType; }
    void setMySettingType(std::uint64_t type) { m_mySettingType = type; }
    // Records the type and shows its pane.
    void setIndexSettingType(std::uint64_t type);
    void setViewController();
    // Fits the window to the view and puts the view in the content view, in place of any other.
    void resetContentViewWithView(QWidget* view);
    // Runs the window as the application's modal window; returns when the run ends.
    void runModal();
    void ESCBtnClicked();
    void windowWillClose(const Notification& notification);

    QDialog* dialog();
    QWidget* contentView() const { return m_contentView; }
    QPushButton* escButton() const { return m_escButton; }
    KLineMASettingViewController* KLineMASettingVC() const { return m_KLineMASettingVC.get(); }
    KLineVOLMASettingViewController* KLineVOLMASettingVC() const { return m_KLineVOLMASettingVC.get(); }

    void windowDidLoad() override;

protected:
    QWidget* loadWindow() override;

private:
    // The pane of type 0 or 1, made on first need.
    KLineMASettingPane& paneOfType(std::uint64_t type);
    void reportChange(const QString& key, std::uint64_t index, const QVariant& value);

    ModalRunner& m_modalRunner;
    KLineSettingManager* m_settings;
    NotificationCenter& m_center;
    KLineSettingDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    std::uint64_t m_mySettingType = 0;
    QPointer<QWidget> m_contentView;
    QPushButton* m_escButton = nullptr;
    std::unique_ptr<KLineMASettingViewController> m_KLineMASettingVC;
    std::unique_ptr<KLineVOLMASettingViewController> m_KLineVOLMASettingVC;
};

#pragma once

#include "Platform/ViewController.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class AlertPresenter;
class Popover;
class PullDownDateVCDelegate;
class QDateEdit;
class QuoteLoginService;
class TradeLayoutRegistry;
class WTButton;

// A date range picked in a transient panel under a button: five presets ("今天", "本周", "本月",
// "本季", "本年") that end on the quote server's date, or a free range from two date controls
// titled "yyyy-MM-dd 至 yyyy-MM-dd". Presets hand the range out at once, OK after checking that
// the end is not before the begin. Dates are the server's, in Beijing time, whatever the
// machine's zone. The controls exist from creation, so the dates, the shown texts and the title
// persist between showings. The view comes from the trade layout "PullDownDateVC". GUI thread
// only; the delegate must outlive the picker (its owner keeps both).
class PullDownDateVC : public ViewController
{
    Q_OBJECT

public:
    static const QString LayoutName;
    static const QString RangeSeparator;
    // Preset indexes, the tags of their buttons.
    enum Preset { Today = 1, Week, Month, Quarter, Year };

    // Null members take the shared ones.
    struct Collaborators
    {
        const QuoteLoginService* login = nullptr;
        AlertPresenter* alerts = nullptr;
        const TradeLayoutRegistry* layouts = nullptr;
    };

    explicit PullDownDateVC(QObject* parent = nullptr);
    PullDownDateVC(QObject* parent, const Collaborators& collaborators);
    ~PullDownDateVC() override;

    PullDownDateVCDelegate* delegate() const { return m_delegate; }
    void setDelegate(PullDownDateVCDelegate* delegate) { m_delegate = delegate; }
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }

    // Opens the panel under the view; nothing for a null view.
    void showToPosition(QWidget* anchor);
    void close();
    void resetDate();
    // The controls' dates as "yyyyMMdd".
    QString getBeginDate() const;
    QString getEndDate() const;
    QString getTitle() const { return m_titleStr; }
    // A preset title applies the preset; "begin 至 end" sets the controls and the title (an
    // unreadable date keeps that control's date); anything else changes nothing.
    void setDateWithDateTitle(const QString& title);

    // Applies the preset of the index (1 to 5; others change nothing) and marks its button.
    void setToolMenuButtonDateWithIndex(int index);
    // A preset button: applies its preset and tells the delegate.
    void clickToolMenuButton(int index);
    void clickOkButton();
    void clickCancelButton() { close(); }
    void upThemes();

    QString showBeginStr() const { return m_showBeginStr; }
    QString showEndStr() const { return m_showEndStr; }
    QDateEdit* beginDate() const;
    QDateEdit* endDate() const;
    WTButton* presetButton(int index) const;
    WTButton* okButton() const;
    WTButton* cancelButton() const;
    Popover* popover() const { return m_popover.get(); }

    void viewDidLoad() override;

protected:
    QWidget* loadView() override;

private:
    QDate serverDate() const;
    void setBeginAndEnd(const QDate& begin, const QDate& end);
    void setSelectedButton(const WTButton* selected);
    static QString showStrToDate(const QDateEdit* control);
    static QString returnStrToDate(const QDateEdit* control);
    void showEndBeforeBeginAlert();

    const Collaborators m_with;
    PullDownDateVCDelegate* m_delegate = nullptr;
    qint64 m_tag = 0;
    std::array<QPointer<WTButton>, 5> m_presetButtons;
    QPointer<WTButton> m_cancelButton;
    QPointer<WTButton> m_okButton;
    QPointer<QDateEdit> m_beginDate;
    QPointer<QDateEdit> m_endDate;
    QPointer<QWidget> m_anchor;
    QString m_titleStr;
    QString m_showBeginStr;
    QString m_showEndStr;
    std::unique_ptr<Popover> m_popover;
};

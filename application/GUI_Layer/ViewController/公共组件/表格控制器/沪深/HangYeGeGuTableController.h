#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/LinkedSectorListController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVQuoteListLayout.h"

#include "GUI_Layer/AppKit/QVBaseView.h"

#include <QLabel>
#include <QPointer>

// The stocks of the sector chosen in the hot-sectors view, under a title line with the
// sector's member count. The first page of a new sector selects its first row and announces it
// (BanKuaiSwitchInQBHYTableNotification); every selection the list passes on goes out as
// theSelectRowDidChangedNotification. Pushes also bring the amplitude.
//
// Contract: GUI thread only.
class HangYeGeGuTableController : public LinkedSectorListController
{
    Q_OBJECT

public:
    // The title's text and where its count stands in it.
    struct TitleLine
    {
        QString text;
        qsizetype countStart = 0;
        qsizetype countLength = 0;
    };

    static constexpr quint32 AmplitudeId = 1247689;

    using LinkedSectorListController::LinkedSectorListController;

    static QList<int> hangYeGeGuDataTypes();
    static QVQuoteListLayout::Columns columns();
    static TitleLine titleLine(const QString& blockName, quint64 count);
    // The title as rich text: the name escaped, the count in blue.
    static QString titleHtml(const TitleLine& line);

    void initObjects() override;
    void resetObjectsToOriginalState() override;

    bool isDPFX() const { return m_isDPFX; }
    virtual void setIsDPFX(bool value) { m_isDPFX = value; }
    // Shows the sector of the link code; the shown one or an empty one changes nothing.
    virtual void requestForHangYeGeGuWithLinkCode(const QString& linkCode);

    void dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension) override;
    void actionForTalbeViewSeclectionDidChange(qint64 row) override;
    QList<quint32> mergeDataTypes() const override;
    QuoteRecord updateData(const QuoteRecord& row, const QuoteRecord& pushed) const override;
    void computePushedFields(QuoteRecord& row) const override;
    QString cellText(const QuoteRecord& record, int column, qint64 row) const override;
    QColor cellColor(const QuoteRecord& record, int column) const override;
    ListContext listContext(qint64 pagePosition) const override;

    void postTableFirstReloadNotification();
    void setTitleViewTextField();
    QVBaseView* geGuTitleView() const { return m_geGuTitleView; }
    QLabel* geGuTextField() const { return m_geGuTextField; }

protected:
    long lookUpByCodeInstance() const override;
    qint32 blockIdFromReply(const QStringList& parts) const override;
    void showEmptyList() override;

private:
    bool m_isDPFX = false;
    QPointer<QVBaseView> m_geGuTitleView;
    QPointer<QLabel> m_geGuTextField;
};

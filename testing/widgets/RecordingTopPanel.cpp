#include "RecordingTopPanel.h"

#include "GUI_Layer/AppKit/QVButton.h"

RecordingTopPanel::RecordingTopPanel(QStringList* log)
    : m_log(log)
{
}

QWidget* RecordingTopPanel::loadView()
{
    auto* view = new QWidget;
    m_selfStockButton = new QVButton(view);
    m_statistics = new QWidget(view);
    return view;
}

void RecordingTopPanel::requestForStateData(const QString& code, const QString& market)
{
    note(QStringLiteral("requestForStateData %1 %2").arg(code, market));
}

QVButton* RecordingTopPanel::updateSelfStockBtn() const
{
    const_cast<RecordingTopPanel*>(this)->view();
    return m_selfStockButton;
}

void RecordingTopPanel::setMyOpenURLBlock(OpenUrlBlock block)
{
    if (block)
        openURLBlock = std::move(block);
}

QWidget* RecordingTopPanel::statisticsTable() const
{
    const_cast<RecordingTopPanel*>(this)->view();
    return m_statistics;
}

void RecordingTopPanel::clickStatistics() const
{
    if (m_statisticsAction)
        m_statisticsAction();
}

void RecordingTopPanel::pressForumButton() const
{
    if (openURLBlock)
        openURLBlock(QString());
}

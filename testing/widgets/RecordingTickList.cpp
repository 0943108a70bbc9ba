#include "RecordingTickList.h"

#include "GUI_Layer/AppKit/QVButton.h"

RecordingTickList::RecordingTickList(QStringList* log)
    : m_log(log)
{
}

QWidget* RecordingTickList::loadView()
{
    auto* view = new QWidget;
    m_capitalBtn = new QVButton(view);
    m_capitalBtn->setCanBeSelected(true);
    return view;
}

void RecordingTickList::requestForDealDetailData(const QString& code, const QString& market)
{
    note(QStringLiteral("requestForDealDetailData %1 %2").arg(code, market));
}

QVButton* RecordingTickList::capitalBtn() const
{
    const_cast<RecordingTickList*>(this)->view();
    return m_capitalBtn;
}

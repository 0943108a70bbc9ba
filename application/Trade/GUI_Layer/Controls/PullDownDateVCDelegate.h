#pragma once

#include <QString>

// Hears the range a PullDownDateVC hands out: begin and end as "yyyyMMdd" and the range's title.
class PullDownDateVCDelegate
{
public:
    virtual ~PullDownDateVCDelegate() = default;

    virtual void clickOkButtonReturnBeginDateStr(const QString& beginDate, const QString& endDate,
                                                 const QString& title) = 0;
};

/*
 * Gives the record its reset: one loop writes the shared "--" placeholder into each listed text
 * field in turn, and the dynamic P/E, which the loop leaves out, gets its own text afterwards.
 */
#include "PankouDataItem.h"

using namespace Qt::StringLiterals;

void PankouDataItem::setPankouItem()
{
    const QString none = u"--"_s;
    for (QString* field : {&stockName,  &stockCode,  &nowPrice,   &zhangDie,  &zhangFu,    &solePrice, &buyPrice,
                           &soleNum,    &buyNum,     &kaiPan,     &zuoShou,   &zuiGao,     &zuiDi,     &zhenFu,
                           &zongLiang,  &chengJiaoE, &zongShiZhi, &jingLiRun, &huanShouLv, &shiJingLv, &zhouZuiGao,
                           &zhouZuiDi,  &guBen,      &meiGuJZC})
        *field = none;
    shiYingDong = u"亏损"_s;
}

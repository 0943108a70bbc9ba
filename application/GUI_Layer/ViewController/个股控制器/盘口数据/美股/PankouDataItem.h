#pragma once

#include <QString>

// The US stock panel's values, each kept as the text it is shown from: "--" until a value
// arrives, except the dynamic P/E, which reads "亏损" until a number comes.
class PankouDataItem
{
public:
    PankouDataItem() { setPankouItem(); }

    // Back to the state of a fresh record.
    void setPankouItem();

    QString stockName;
    QString stockCode;
    QString nowPrice;
    QString zhangDie;
    QString zhangFu;
    QString solePrice;
    QString buyPrice;
    QString soleNum;
    QString buyNum;
    QString kaiPan;
    QString zuoShou;
    QString zuiGao;
    QString zuiDi;
    QString zhenFu;
    QString zongLiang;
    QString chengJiaoE;
    QString zongShiZhi;
    QString jingLiRun;
    QString huanShouLv;
    QString shiJingLv;
    QString shiYingDong;
    QString zhouZuiGao;
    QString zhouZuiDi;
    // Total shares and net assets per share: not shown, used for market value and P/B.
    QString guBen;
    QString meiGuJZC;
};

#pragma once

#include <QPointer>

class QPushButton;
class QVButton;

// The second-level menu of a family container's top bar. A family without a mode leaves its
// button null; the K-line buttons carry their cycle as tag.
struct FamilyMenuOutlets
{
    QPointer<QVButton> fenshiBtn;
    QPointer<QVButton> riKBtn;
    QPointer<QVButton> sixtyMinute;
    QPointer<QVButton> thirtyMinute;
    QPointer<QVButton> cycleSelectBtn;
    QPointer<QPushButton> subMenuBtn;
    QPointer<QVButton> geguZiliaoBtn;
    QPointer<QVButton> zhenGuBtn;
};

#pragma once

#include "GUI_Layer/AppKit/AppKitSubClass/QVTableServices.h"

#include "ListCallCounts.h"

#include <QString>
#include <QVariantList>

class QKeyEvent;
class QObject;
class QWidget;

// What the list doubles of the list containers share, over the real list base they stand in
// for: each stands for a list class (standsFor), shows a plain view, sends nothing, and counts
// its appearances, disappearances, refreshes and keys. The container's selection block reaches
// it through the real base's setter; select() hands a record to that block as a selected row
// would.
template <typename ListBase>
class RecordingListOf : public ListBase, public ListCallCounts
{
public:
    RecordingListOf(const QString& standsFor, const QVTableServices& services, QObject* parent = nullptr)
        : ListBase(services, parent)
        , m_standsFor(standsFor)
    {
    }

    const QString& standsFor() const { return m_standsFor; }

    void viewDidLoad() override {}
    void viewDidAppear() override { ++appearances; }
    void viewDidDisappear() override { ++disappearances; }
    void refreshAllModules() override { ++refreshes; }
    void keyDownFromSuper(const QKeyEvent& event) override { recordKey(event); }

    // False when the list holds no block.
    bool select(const QVariantList& record) const
    {
        const auto& block = this->refreshRightViewBlock();
        if (!block)
            return false;
        block(record);
        return true;
    }

protected:
    QWidget* loadView() override { return plainView(m_standsFor); }

private:
    QString m_standsFor;
};

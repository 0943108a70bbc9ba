#pragma once

#include "GUI_Layer/ViewController/个股控制器/DispatchCodeList.h"

#include <functional>

// The delegate of a code-list module for tests: records every list it is handed, by operation.
class RecordingCodeListDelegate : public DispatchCodeList
{
public:
    void receiveCodeList(const QList<QVariantMap>& codes) override;
    void receiveAllCodeList(const QList<QVariantMap>& codes) override;

    // Runs inside each operation, after the list was recorded.
    std::function<void()> onReceive;

    QList<QList<QVariantMap>> codeLists;
    QList<QList<QVariantMap>> allCodeLists;

private:
    void ran();
};

#pragma once

#include "GUI_Layer/ViewController/KLineMASettingPane.h"
#include "Public/KLineMASettingKind.h"

// The settings pane of the eight moving averages over the price bars.
class KLineMASettingViewController : public KLineMASettingPane
{
    Q_OBJECT

public:
    explicit KLineMASettingViewController(KLineSettingManager* settings = nullptr, QObject* parent = nullptr)
        : KLineMASettingPane(KLineMASettingKind::price(), settings, parent)
    {
    }
};

#pragma once

#include "GUI_Layer/ViewController/KLineMASettingPane.h"
#include "Public/KLineMASettingKind.h"

// The settings pane of the five moving averages over the volume bars.
class KLineVOLMASettingViewController : public KLineMASettingPane
{
    Q_OBJECT

public:
    explicit KLineVOLMASettingViewController(KLineSettingManager* settings = nullptr, QObject* parent = nullptr)
        : KLineMASettingPane(KLineMASettingKind::volume(), settings, parent)
    {
    }
};

#include "RecordingGangGuList.h"

#include "GUI_Layer/ViewController/GangGuContainerController.h"

bool RecordingGangGuList::standsForAHongKongList(const QString& className)
{
    return GangGuContainerController::listClasses().contains(className);
}

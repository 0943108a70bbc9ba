#include "RecordingMeiGuList.h"

#include "GUI_Layer/ViewController/MeiGuContainerController.h"

bool RecordingMeiGuList::standsForAUsList(const QString& className)
{
    return MeiGuContainerController::listClasses().contains(className);
}

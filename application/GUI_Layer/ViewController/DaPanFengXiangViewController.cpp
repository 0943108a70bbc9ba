/*
 * Runs the sector view's loading first, then sets this tab's block and table IDs.
 */
#include "GUI_Layer/ViewController/DaPanFengXiangViewController.h"

void DaPanFengXiangViewController::viewDidLoad()
{
    BanKuaiReDianViewController::viewDidLoad();
    setSectorBlock(BlockID, TableID);
}

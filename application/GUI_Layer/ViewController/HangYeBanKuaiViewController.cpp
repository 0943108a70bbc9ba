/*
 * Runs the base sector page's load first, then sets this tab's block and table ids.
 */
#include "GUI_Layer/ViewController/HangYeBanKuaiViewController.h"

void HangYeBanKuaiViewController::viewDidLoad()
{
    BanKuaiReDianViewController::viewDidLoad();
    setSectorBlock(BlockID, TableID);
}

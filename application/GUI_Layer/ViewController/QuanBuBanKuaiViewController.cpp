/*
 * Loads the base view first, then selects this tab's fixed sector block.
 */
#include "GUI_Layer/ViewController/QuanBuBanKuaiViewController.h"

void QuanBuBanKuaiViewController::viewDidLoad()
{
    BanKuaiReDianViewController::viewDidLoad();
    setSectorBlock(BlockID, TableID);
}

/*
 * After the base setup, points the tab at its own sector block and table.
 */
#include "GUI_Layer/ViewController/GaiNianBanKuaiViewController.h"

void GaiNianBanKuaiViewController::viewDidLoad()
{
    BanKuaiReDianViewController::viewDidLoad();
    setSectorBlock(BlockID, TableID);
}

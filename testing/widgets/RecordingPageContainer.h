#pragma once

#include "RecordingContainerCalls.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerCompanyProfile.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerExRights.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerGestures.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerKeys.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerLeftPane.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerStockHooks.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerUpdating.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/QVPageBaseViewController.h"

// A page container that answers every capability of the single-stock page.
class CapablePageContainer : public QVPageBaseViewController,
                             public PageContainerUpdating,
                             public PageContainerKeys,
                             public PageContainerExRights,
                             public PageContainerCompanyProfile,
                             public PageContainerGestures,
                             public PageContainerStockHooks,
                             public PageContainerLeftPane
{
public:
    using QVPageBaseViewController::QVPageBaseViewController;
};

// A page container under a class name of its own that records what the page passes on
// (RecordingContainerCalls).
class RecordingPageContainer : public RecordingContainerCalls<CapablePageContainer>
{
    Q_OBJECT

public:
    using RecordingContainerCalls<CapablePageContainer>::RecordingContainerCalls;
};

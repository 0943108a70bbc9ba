# Each application file's target, listed by role, folder by folder (the folders are the layout's and
# say nothing of the role). A name stands for its .h and its .cpp.
#   CORE      qovancore: the protocol, data, models and rules; no widget or chart header.
#   WIDGET    qovanapp: views, windows and charts; each unit reads a widget or chart header.
#   HEADLESS  qovanapp, though the unit reads no widget or chart header itself; the reason is
#             given beside it. The build checks both this list and the core's (SourceRoleCheck).
#   WEB       qovanweb: the module on the web engine, loaded on first use.

qovan_source_roles("Deep_Layer"
  CORE CUnzip CodeEntity ColorString DataService HqTimeSet InstanceIdAllocator MacDataService
    MacDataServiceSocketTransport MacDataServiceTransport MiniHeadObject MobileBufferReader
    MobileDbFileFlag MobileDbFileInfoModel MobileDbFileProcessor MobileModelDescription MobileText
    OpenSessionObject PCAuthDataModel PCDBFileDataModel PCQvZip PCTXTDataModel PCXMLDataModel
    PushSubscriptionHolders QVAsyncSocket QVAsyncSocketDelegate QVDecompressor QVFrameCutter QVLONG
    QVMacSocketProcessor QVPCBaseDataModel QVProtocal QVSocketDataProcessor QVSocketDataSender
    QVSocketProcessor QVSocketSender QuoteDataTypeIds QuoteInstanceIds QuoteRecord QuoteReplySink
    QuoteText QuoteValue ReceiveDispatchData ReceiveDispatchDataListener RecordTableParser
    RecordTableRows ReplyPacketHead SocketConnectNotify StuffBaseModel StuffCtrlModel
    StuffCurveModel StuffDesModel StuffLoginModel StuffNewStockListModel StuffTableModel
    StuffTextModel StuffXmlModel SubscribeDataPool Unzip3LC)

qovan_source_roles("GUI_Layer/AppKit/AppKitSubClass"
  CORE QVListTableDataSource QVListTableModel QVTableLayoutRegistry
  WIDGET QVBaseTableView QVBaseTableViewController QVListTable QVRowRange QVTableServices)

qovan_source_roles("GUI_Layer/AppKit"
  CORE QVColorTable QVEdgePainter
  WIDGET ColorWell FittedTextLabel IntStepper NSQuotaSecureTextField QVBaseView QVButton
    QVButtonTitleStyle QVCustomTextField QVCustomWindowController QVEventControlBaseView
    QVEventControlBaseViewDelegate QVHighlightImageButton QVHoverRegion QVMenuButton
    QVQuotaTextField QVRoundImageView QVScroller QVTabbarController QVTableRowView_Highlight
    QVTableRowView_Hover QVTableView QVThemeManager QVTwoButton QuitAction ScrollBarClearLabel
    WidgetPalette
  HEADLESS
    # Uses ViewController, which is widget code.
    QVBaseViewController
    # Uses QVThemeManager, which is widget code.
    QVThemeUtility)

qovan_source_roles("GUI_Layer/Drawing"
  CORE CapitalPieViewModel ChartHeaderStyle ChartNumberText CrosshairPalette CurveBar CurvePoint
    FenShiTimeAxis FenShiViewModel FormulaFunction KLineRequestModule KLineViewModel VolumeUnit
  WIDGET Axis CandlestickPlot CapitalPieChart CapitalPieChartView ChartContextMenu ChartTitleView
    CrosshairOverlay CurveFenshi CurveObject CurveProperty DemoGraphStyle FKTitleViewController
    FenShiFloatBoxModel FenShiTitleView FenshiGraphView FenshiPlotItem FloatBoxModel
    IndexIndicatorTitleModel IndexTitleView IndicatorTitleItems IndicatorTitleLayer
    IndicatorTitleModel KLineFloatBoxModel KLinePlotItem KLinePlotItemAxisLabels
    KLinePlotItemBarRules KLinePlotItemCrosshair KLinePlotItemIndicators KLinePlotItemLayout
    KLinePlotItemMASettings KLinePlotItemMarkers KLinePlotItemPlots KLinePlotItemPointer
    KLinePlotItemPopUp KLinePlotItemScrolling KLinePlotItemTicks KLinePlotItemValues KlineGraphView
    KlineGraphViewCurves KlineGraphViewInput KlineGraphViewZoom MovingAverageTitleModel
    MultiTextLayer PlotItem QVPlotAxisLabel TextCellsLayer ThreePanePlotItem TitleTextField
    VolumeIndicatorTitleModel)

qovan_source_roles("GUI_Layer/ViewController"
  WIDGET AppCenterRowDelegate AppCenterTableviewController BanKuaiReDianContainerController
    BanKuaiReDianViewController BlockStockRightBottomViewController ChartColumnContainer
    ContainerMenuPage ContainerPartsFactory DingPanAssistantAlternateDelegate
    DingPanAssistantScrollView DingPanAssistantTableViewController DingPanZhuShouViewController
    ExRightSwitchDelegate GangGuContainerController GeGuSubMenuDelegate GuZhiContainerController
    GuanLianBaoJiaoViewController HuShenAStockContainerController HuShenViewController
    KLineMASettingPane KLineMASettingViewController KLineVOLMASettingViewController
    MarketContainerController MeiGuContainerController NavigationBarViewController
    QVSubMenuViewController RecentlyTableViewController RelativeNewsViewController RightChartColumn
    RightCustomViewForFKController SelfListContainerController StateBarLeftViewController
    StateBarRightViewController ThumbnailRowCell ThumbnailRowDelegate ThumbnailTableViewController
    UserCenterViewController ZiXuanGuTableViewController ZiXuanGuViewController
  HEADLESS
    # Uses ViewController, which is widget code.
    ColumnContainerController
    # Uses BanKuaiReDianViewController, which is widget code.
    DaPanFengXiangViewController GaiNianBanKuaiViewController HangYeBanKuaiViewController
    QuanBuBanKuaiViewController
    # Uses QVSubMenuViewController, which is widget code.
    ExRightSubMenuViewController GeguSubMenuViewController HuShenAStockSubMenuViewController
    ShowInfoSubMenuController
    # Uses QVQuoteListLayout, which is widget code.
    IndexStockRightBottomViewController
    # Uses SelfListContainerController, which is widget code.
    RecentlyStockContainerController
    # Uses ZiXuanGuTableViewController, which is widget code.
    SelfStockContainerController
    # Uses QVSelfListController, which is widget code.
    ThumbnailTableViewControllerValueColumn
  WEB AppWebViewController QuanZiViewController WebContentViewController XuanGuViewController
    YingYongViewController ZiXunViewController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器"
  CORE DispatchCodeList RequestCodeListModule)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/个股/ContainerController"
  CORE PageContainerPanes PageContainerRegistry PageInputEvent
  WIDGET ChartStateBarBlocks FamilyMenuOutlets FamilyPageContainerController
    FamilyPageContainerExRights FamilyPageContainerInput FamilyPageContainerLayout
    FamilyPageContainerMenu FamilyPageContainerModes FamilyPageContainerPanes
    FamilyPageContainerStartup FamilyPageContainerWebPages PageChart PageChartHeader
    PageContainerCompanyProfile PageContainerExRights PageContainerGestures PageContainerKeys
    PageContainerLeftPane PageContainerRegistrar PageContainerStockHooks PageContainerUpdating
    PageIntradayChart PageKLineChart PageNewsList PageRelatedQuotes PageTickList PageTopPanel
  HEADLESS
    # Uses QVBaseViewController, which is widget code.
    QVPageBaseViewController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/个股/ContainerController/基金"
  WIDGET FundPageContainerController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/个股/ContainerController/指数"
  WIDGET IndexPageContainerController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/个股/ContainerController/板块"
  WIDGET BlockPageContainerController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/个股/ContainerController/沪深"
  WIDGET AGuPageContainerController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/个股/ContainerController/港股"
  WIDGET GangGuPageContainerController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/个股/ContainerController/港股指数"
  WIDGET GangGuZhiShuPageContainerController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/个股/ContainerController/美股"
  WIDGET MeiGuPageContainerController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/个股/ContainerController/股指期货"
  WIDGET GuZhiQiHuoPageContainerController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/个股"
  CORE RelativeNewsDispatchData RelativeNewsRequestModule
  WIDGET CurveStateBarController GeGuPageParts GeGuViewController GeGuViewControllerLeftPane
    KLineCurveStateControlViewController PageBarButtonStyle RelativeControlViewController
  HEADLESS
    # Uses CurveStateBarController, which is widget code.
    FenShiCurveStateViewController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/右侧视图"
  WIDGET BlockPanKouContainerViewController GangGuPanKouContainerViewController
    GangGuZhiShuPanKouContainerController GuZhiQiHuoPanKouContainerController
    MeiGuPanKouContainerController RightColumnHolderController RightColumnPlacement
    RightCustomViewController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/盘口数据"
  CORE RightTopPanelModel TickListMember TickListModel TickListTableModel
  WIDGET PanKouColors RightTopViewController TickListColumnWidths TickListViewController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/盘口数据/基金"
  CORE FundRightTopModel
  HEADLESS
    # Uses TickListViewController, which is widget code.
    FundRightBottomViewController
    # Uses SingleStockRightTopViewController, which is widget code.
    FundRightTopViewController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/盘口数据/指数"
  CORE BlockStockRightTopModel BlockTopViewDidGetDataDelegate IndexFamilyTopModel
    IndexStockRightTopModel
  WIDGET BlockStockRightTopViewContoller IndexFamilyTopViewController
    IndexStockRightTopViewController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/盘口数据/沪深"
  CORE SingleStockRightTopModel SingleStockRightTopTableModel
  WIDGET SingleStockRightTopViewController
  HEADLESS
    # Uses TickListViewController, which is widget code.
    SingleStockRightBottomViewController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/盘口数据/港股"
  CORE GangGuRightTopModel GangGuRightTopTableModel
  WIDGET GangGuRightTopViewController
  HEADLESS
    # Uses TickListViewController, which is widget code.
    GangGuRightBottomViewController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/盘口数据/港股指数"
  CORE GangGuZhiShuRightTopModel
  WIDGET GangGuZhiShuRightTopViewController
  HEADLESS
    # Uses QVQuoteListController, which is widget code.
    GangGuZhiShuRightBottomViewController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/盘口数据/美股"
  CORE MeiGuRightTopModel PankouDataItem
  WIDGET MeiGuRightTopViewController
  HEADLESS
    # Uses TickListViewController, which is widget code.
    MeiGuRightBottomViewController)

qovan_source_roles("GUI_Layer/ViewController/个股控制器/盘口数据/股指期货"
  CORE GuZhiQiHuoRightTopModel
  WIDGET GuZhiQiHuoRightTopViewController
  HEADLESS
    # Uses TickListViewController, which is widget code.
    GuZhiQiHuoRightBottomViewController)

qovan_source_roles("GUI_Layer/ViewController/公共组件/表格控制器"
  CORE QVListCellRules QVListRowOrder
  WIDGET QVQuoteListController QVQuoteListLayout QVSelfListController)

qovan_source_roles("GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价"
  WIDGET BanKuaiGeGuBaseTableViewController
  HEADLESS
    # Uses QVQuoteListLayout, which is widget code.
    BanKuaiGeGuTableController
    # Uses LinkedPageListController, which is widget code.
    SuoShuBanKuaiTableController)

qovan_source_roles("GUI_Layer/ViewController/公共组件/表格控制器/基金"
  HEADLESS
    # Uses QVQuoteListLayout, which is widget code.
    ETFTableViewController ShangHaiClosedEndFundTableViewController
    ShenZhenClosedEndFundTableViewController
    # Uses HuShenFundBaseTableViewController, which is widget code.
    HuShenClosedEndFundTableViewController LOFTableViewController StructuredFundTableViewController
    T0TableViewController
    # Uses QVQuoteListController, which is widget code.
    HuShenFundBaseTableViewController)

qovan_source_roles("GUI_Layer/ViewController/公共组件/表格控制器/指数"
  WIDGET ZhongYaoZhiShuTableViewController
  HEADLESS
    # Uses QVQuoteListController, which is widget code.
    GuZhiQiHuoTableViewController)

qovan_source_roles("GUI_Layer/ViewController/公共组件/表格控制器/沪深"
  WIDGET HangYeBanKuaiDidChangedDelegate HangYeGeGuTableController HuShenBaseTableViewController
    LinkedPageListController
  HEADLESS
    # Uses HuShenBaseTableViewController, which is widget code.
    ChuangYeBanTableViewController FengXianJingShiGuTableViewController HuShenAGuTableViewController
    HuShiAGuTableViewController ShenShiAGuTableViewController ZhongXiaoBanTableViewController
    # Uses QVQuoteListLayout, which is widget code.
    HuShenZhiShuTableViewController QuanBuHangYeTableContoller
    # Uses LinkedPageListController, which is widget code.
    LinkedSectorListController)

qovan_source_roles("GUI_Layer/ViewController/公共组件/表格控制器/港股"
  HEADLESS
    # Uses QVQuoteListLayout, which is widget code.
    AllGangGuTableViewController GangGuChuangYeTableViewController GangGuZhuBanTableViewController
    # Uses HuShenBaseTableViewController, which is widget code.
    GangGuBaseTableViewController)

qovan_source_roles("GUI_Layer/ViewController/公共组件/表格控制器/美股"
  HEADLESS
    # Uses QVQuoteListLayout, which is widget code.
    AllMeiGuTableViewController WellKnowMGTableViewController ZhongGaiGuTableViewController
    # Uses HuShenBaseTableViewController, which is widget code.
    MeiGuBaseTableViewController)

qovan_source_roles("GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块"
  CORE BlockIdLinkCodeRequest CodesAndMarketRequest DataTypeRequest QVTableRequestModule)

qovan_source_roles("GUI_Layer/ViewController/模型"
  CORE HongKongNewsFeed NewsColumnReply NewsItem NewsTreeItem QVStockModel RelativeNewsTableModel
    UltiTextData UltiTextDataItem)

qovan_source_roles("GUI_Layer/WindowController"
  CORE NoticePlacement WebLinkPolicy
  WIDGET HistoryFenshiWindowController KLineSettingDelegate MainWindowFactory NoticeViewLayout
    QVCustomTextFieldForKBSpirit QVHUDTipsWindowController QVKLineSettingWindowController
    QVKeyboardSpiritWindowController QVLoginWindowController QVLogoutHintWindow
    QVMainWindowController QVMainWindowControllerKeys QVTransparentView
    ServiceAgreementWndController SetServerAndPortWindowController UserNotificationWindowController
    UserSurveyViewController VersionNewFeaturesViewController VersionUpdateViewController WebWindow
  WEB LmoMacJSModel TradeWebEnginePage WebEngineEmbeddedView WebEngineModule WebEngineTradePage
    WebPage WebViewWindowController)

qovan_source_roles("Middle_Layer"
  CORE QVAuthProcessor QVPCAuthProcessor QVServerInitProcessor)

qovan_source_roles("Platform"
  CORE AlertPresenter AlertRequest AppPaths ApplicationStateSource Clock CursorPointerService
    Endpoints FileSecretStore FreedMemory Gb18030Codec Gradient GuiApplicationStateSource
    HostResolver HttpClient HttpFailure InjectedOrShared KeyCodeTable KeyedArchive
    KeyringSecretStore LibraryLogFolder LogindWakeSource MainQueue NetworkHttpClient
    NetworkInformationReachabilityMonitor NetworkInterfaces NetworkRouteCheck Notification
    NotificationCenter PointerService ProcessStarter PropertyList QtTranslations ReachabilityMonitor
    ScreenFittedText SecretStore SharedFactory SystemHostResolver TableColumnIdentifier ThreadTextDecoder Timer
    TimerFactory UrlOpener UserDefaults WakeSource WebEngineStartup WebModule WebModuleLoader WebUrl
    X11DirectRendering
  WIDGET AutoresizingMask BundleImage ChartAnnotation ChartAttributedText ChartAxis
    ChartAxisDelegate ChartAxisLabel ChartBarPlot ChartBorderedLayer ChartCanvas ChartColumnFill
    ChartColumnSpans ChartCoordinate ChartCrosshairLine ChartGradient ChartGraph ChartGraphLayerable
    ChartGraphPainter ChartHostView ChartLayer ChartLegend ChartLinePlot ChartLineStyle
    ChartOverlayItem ChartPiePlot ChartPixelColumns ChartPlot ChartPlotAreaFrame ChartPlotDataSource
    ChartPlotSpace ChartPlottable ChartPointMapping ChartRange ChartTextLayer ChartTextLayout
    ChartTextStyle ChartTheme ChartTradingRangePlot ControlTextNotifier EmbeddedWebView
    FloatingWindow FontMetricsTextMeasurer FrameConversion InWindowHiding MessageBoxAlertPresenter
    ModalRunner Popover SegmentedControl TextMeasurer ViewController VirtualPointer
    WindowCloseNotifier WindowController)

qovan_source_roles("Public"
  CORE AppNotifications CDes CustomInfo DNSAnalyse Des EnvironmentVariablesManager ExSafeBase64
    GeGuJump KLineMASettingKind KLineMASettings KLineSettingEntity KLineSettingManager
    LeadingNumbers ListContext LoginTrustStore MacOpenSessionObject OpenSslHandles PacketDes
    PacketDigest PacketMac PacketStdlib ProjectAndDeviceInfoManager QVLoginManager
    QVLoginManagerConnection QVStaticTextManager QVTools QueryQuotaDataModule QuoteLoginService
    QvMD5 RSA_For_Login ReceiveQuotaData RsaKeyConversion RsaKeyRecord RsaOperation RsaPacket
    SelfStock SelfStockServerSync SelfStockStore ServerInfo UserEntity UserInfoManager
    UserNotificationsManager UserNotifyEntity
  WIDGET CustomInfoMenu QVToolsTableColumns)

qovan_source_roles("Supporting Files"
  CORE ApplicationRelaunch ApplicationShutdown
  WIDGET AppDelegate)

qovan_source_roles("Trade"
  CORE AccountFiguresReader AccountModel ActiveAccountSender BankTransferRequester BranchNoticeText
    BrokerEntryCheck CResponceHandle CServerListHandle CStockData CTradeDataTableNew CacheDataObject
    CacheDataObjectZichan HeldInstanceID InteractionAction InteractionDelegate InteractionDialog
    InteractionHandler InteractionPresenter JYChangeQuotaDataToTradeModel
    JYChangeQuotaDataToTradeModelDelegate JYHTTPRequestManage JYHTTPRequestManageDelegate
    JYPlistManage JYQuotaStockInfoItemToTradeModel JYTradeDateManage JYViewStateModel
    JYXMLMarkupCheck JYXMLParser JYXMLParserDelegate LastLoginTemplate LoginReportAddress MarketModel
    ModuleFunctionRequest NewShareBatchRequester NewStockListRequest NotificationBackend OrderTicketRequester
    PasswordChangeRequester QVInstanceIDMan QuoteMarketManager RiskAssessmentRequester
    SafeTradeDataTableWrapper TradeAccount TradeAccountList TradeAndQuotaMutual
    TradeAndQuotaMutualDelegate TradeColumnId TradeDataLogger TradeDataTableWrapper TradeFieldKey
    TradeLayoutRegistry TradeQueryRequester TradeReplyText TradeReqType TradeRequest
    SendOrder TradeRequestTerms TradeRequesterLink TradeRequesterWatcher TradeRequestsInDoubt TradingDayContracts
    BrokerClockOffset BrokerDayReadings OrderTerms OrderVerdict
    TradeLinkState TradeResponceDispatch TradeRoutingTables TradeStyledText TradeTextFormat TradeWindowHooks
    UserInfoModel UserManager UserModel ZichanDataModel ZijinyueFigures commumodule configmanager
    notificationManager serverListDataModel servercfgManager tools toolsAmounts toolsDates
    toolsIdentity toolsInterface toolsMasks tradeLoginModel trademodulemanager weituoParam)

qovan_source_roles("Trade/GUI_Layer/Base"
  CORE JYThemesImageNames JYThemesPalette QVBaseObject
  WIDGET JYBaseViewController JYBaseWindow JYThemeFrame NamedWidget QVBaseTradeView
    QVBaseTradeWindow ToolMenuBarSkin
  HEADLESS
    # The trade windows' skin, read and changed on the GUI thread only, and the reconnect prompt
    # it dresses: they fill the window hooks the core calls.
    JYThemesManage TradeReconnectPrompt)

qovan_source_roles("Trade/GUI_Layer/Controls"
  CORE AutomaticTitleFont FormatterForPrice NumberFormatterForStockCode TextValueFormatter
  WIDGET CodeSelectView ComboBoxTableViewDelegate DropdownTableDatasource DropdownWndController
    JYPagesView JYProgressIndicator JYTextField JYWaitIndicator NSComboboxEx PullDownDateVC
    PullDownDateVCDelegate PullDownListingViewController PullDownListingViewControllerDelegate
    ReadOnlyHtmlView ShownText TradeFieldSkin TradeLoginForm WTButton WTButtonCell
    comboItemActionDelegate comboitemview)

qovan_source_roles("Trade/GUI_Layer/View/MyAccount"
  WIDGET JYUserBeginViewLayout JYUserInfoItemView JYUserInfoItemViewLayout JYUserInfoView
    JYUserInfoViewDelegate JYUserInfoViewLayout JYUserMoNiBeginView JYUserShiPanBeginView)

qovan_source_roles("Trade/GUI_Layer/View/PTWT"
  CORE JYWuDangCellModel MultiMarketsStock StockNameWithMarket StockQueryExtension
  WIDGET JYMaiMaiView JYMaiMaiViewLayout JYOtherFromPTWTView JYWuDangLabel JYWuDangTableView
    JYWuDangTableViewCell JYWuDangView
  HEADLESS
    # Colours its cells with the trade skin (JYThemesManage), which is the widget layer's.
    JYWuDangModel)

qovan_source_roles("Trade/GUI_Layer/View/QueryTemplate"
  CORE TradeQueryLayout
  WIDGET RememberedQueryPages TradeQueryTemplate TradeQueryTemplateDelegate
  HEADLESS
    # Colours its cells with the trade skin (JYThemesManage), which is the widget layer's.
    TradeQueryTableModel)

qovan_source_roles("Trade/GUI_Layer/View/XinGu"
  CORE JYShenGouParamModel JYShenGouTableDataSource
  WIDGET JYXinGuShenGou JYXinguAmountDelegate JYXinguBatchBuyView
  HEADLESS
    # Colours its cells with the trade skin (JYThemesManage), which is the widget layer's.
    JYXinguBatchBuyTableModel)

qovan_source_roles("Trade/GUI_Layer/ViewController"
  WIDGET JiaoYiViewController JiaoYiViewControllerLayout)

qovan_source_roles("Trade/GUI_Layer/WindowController/AddQs"
  CORE AddQsBrokerItemModel AddQsLink AddQsModel AddQsServerItemModel
  WIDGET AddQsWindow)

qovan_source_roles("Trade/GUI_Layer/WindowController/ModifyPwd"
  CORE IsSimplePassword ModPwdParam
  WIDGET JYModifyPwdWindow JYModifyPwdWindowLayout)

qovan_source_roles("Trade/GUI_Layer/WindowController/MoniLogin"
  WIDGET JYMoniLoginWindowController)

qovan_source_roles("Trade/GUI_Layer/WindowController/MultiAlert"
  CORE TradeWebPage
  WIDGET MultiAlertInteractionPresenter MultiAlertParagraph MultiAlertWindow MultiAlertWindowLayout)

qovan_source_roles("Trade/GUI_Layer/WindowController/Notification"
  CORE FreedesktopNotificationBackend
  WIDGET NoticeWindowNotificationBackend NotificationNoticeWindow NotificationWndController
    TrayNotificationBackend
  HEADLESS
    # Uses TrayNotificationBackend, which is widget code.
    NotificationBackendChooser)

qovan_source_roles("Trade/GUI_Layer/WindowController/RiskTest"
  CORE Base64_FXCP RiskPageReader
  WIDGET RiskTestWndController)

qovan_source_roles("Trade/GUI_Layer/WindowController/StockAndBankSearch"
  WIDGET JYStockAndBankSearchWindow JYStockAndBankSearchWindowLayout)

qovan_source_roles("Trade/GUI_Layer/WindowController/StockAndBankTrans"
  WIDGET JYStockAndBankTransWindow JYStockAndBankTransWindowLayout)

qovan_source_roles("Trade/GUI_Layer/WindowController/WTLogin"
  CORE SavedAccountList
  WIDGET JiaoYiWTLoginWindow JiaoYiWTLoginWindowLayout)

qovan_source_roles("Trade/GUI_Layer/WindowController/YybNotice"
  WIDGET NSWtYybNotice)

#pragma once

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageTopPanel.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

class CustomInfo;
class QAbstractItemModel;
class QAbstractScrollArea;
class QLabel;
class QTableView;
class QVBaseView;
class QVButton;
class ReceiveDispatchData;
class RightTopPanelModel;
class SelfStockStore;

// The base of the eight top panels of the single-stock page: the contract their page containers
// drive (request, reset, order, cancel, self-stock button, forum button, theme hooks), over
// the panel's model, which does the request and reply work. The view comes from the layout
// registered under the panel's class name; the layout makes the self-stock and forum buttons
// through this base and hands it the three title fields.
//
// Contract: GUI thread only. The self-stock button is disabled from its click until
// changeUpdateSelfStockButtonState runs again (the container calls it on a page switch and on
// the store's "selfStockChangeNotification"); a refused addition therefore leaves it disabled
// until then. Before any stock is set, a click asks nothing of the store.
class RightTopViewController : public PageTopPanel
{
    Q_OBJECT

public:
    // Whether and when the panel hides its forum button.
    enum class ForumRule { None, HiddenByHideTvk, HiddenWhenCustomized, NeverHidden };

    // Null members take the shared instances.
    struct Services
    {
        SelfStockStore* selfStock = nullptr;
        const CustomInfo* customInfo = nullptr;
    };

    using OpenUrlBlock = std::function<void(const QString& url)>;
    using Layout = std::function<QWidget*(RightTopViewController& panel)>;

    static constexpr const char* AddSelfStockImage = "addSelfStock.png";

    ~RightTopViewController() override;

    RightTopPanelModel& model() const { return *m_model; }
    // What the container takes off the data service (removeObjectFromMapTable).
    ReceiveDispatchData* requester() const;
    ReceiveDispatchData* dataRequester() const override { return requester(); }

    void requestForStateData(const QString& code, const QString& market) override;
    void order();
    void deleteOrder() override;

    QVButton* updateSelfStockBtn() const override { return m_selfStockButton; }
    QVButton* torvickBtn() const { return m_forumButton; }
    // The image name of the self-stock button's face; empty for the delete face.
    const QString& selfStockButtonImage() const { return m_selfStockImage; }
    void changeUpdateSelfStockButtonState() override;
    void updateSelfStock();
    void showTorvickWebWindow();
    // A null block keeps the held one.
    void setMyOpenURLBlock(OpenUrlBlock block) override;
    const OpenUrlBlock& myOpenURLBlock() const { return m_openUrlBlock; }

    void resetThemeToWhite() override { applyFixedLook(); }
    void resetThemeToBlack() override { applyFixedLook(); }

    static bool isForumButtonHidden(ForumRule rule, const CustomInfo& customInfo);

    static void registerLayout(const QString& className, Layout layout);
    static Layout layoutFor(const QString& className);
    static QStringList registeredLayouts();

    // For the layouts.
    QVButton* makeSelfStockButton(QWidget* parent);
    QVButton* makeForumButton(QWidget* parent);
    void setTitleFields(QLabel* price, QLabel* change, QLabel* changePercent);

    struct HeadFields
    {
        QVBaseView* view;
        QLabel* name;
        QLabel* code;
        QLabel* price;
        QLabel* change;
        QLabel* changePercent;
    };
    // The head strip: name and code (8 apart) over price, change and change per cent
    // (`priceGap` apart), which become the title fields; a title field too narrow for its figure
    // shrinks it, then ends it in an ellipsis, rather than cut it.
    HeadFields makeHead(QWidget* parent, int priceGap = 12);
    // The bar of the self-stock button and, when asked, the forum button.
    QVBaseView* makeButtonBar(QWidget* parent, bool withForumButton);
    // A label in neutral dark.
    static QLabel* makeTextField(QWidget* parent, int pointSize, bool bold = false);
    // A bottom border of width 1 in the colour.
    static void drawBottomBorder(QVBaseView* view, const QColor& color);
    // Fills the scroll area and its viewport (tables included) with the colour.
    static void fillScrollable(QAbstractScrollArea* area, const QColor& color);
    // A borderless, headerless, unselectable table of the model, its rows `rowHeight` tall and
    // the table exactly as tall as they are. The label columns fit their texts; the other columns
    // share the rest of the width, so values are not cut while labels keep spare room.
    static QTableView* makeQuoteTable(QWidget* parent, QAbstractItemModel* model, int rowHeight,
                                      const QList<int>& labelColumns = {});
    // A table that its area may cut (statistics a collapsed panel squeezes) shows whole rows
    // only: the rows the area would cut are hidden until it grows again.
    static void keepRowsWhole(QTableView* table);
    // The imbalance line: its caption "委比" and ratio, then "委差" and difference.
    static QVBaseView* makeImbalanceArea(QWidget* parent, QLabel*& caption, QLabel*& ratio, QLabel*& difference);
    // Caption and value pairs, row by row, for a statistics area; each value field (right
    // aligned, "--" at first) is kept under its key.
    using GridRow = QList<std::pair<QString, int>>;
    static QVBaseView* makeCaptionGrid(QWidget* parent, const QList<GridRow>& rows, QHash<int, QLabel*>& values,
                                       int rowHeight = 20);
    // A statistics grid that gives way first when its panel's slot is shorter than the panel:
    // it shrinks, and the rows it would cut are hidden until it grows again.
    static void letRowsGiveWay(QVBaseView* grid);
    // The family's look: head and button bar bordered below in the panel border, the button bar
    // in the bar fill, the other areas bordered below in the area border.
    static void styleAreas(QVBaseView* head, QVBaseView* buttonBar, const QList<QVBaseView*>& areas);

protected:
    RightTopViewController(std::unique_ptr<RightTopPanelModel> model, ForumRule forumRule, const Services& services,
                           QObject* parent);

    QWidget* loadView() override;
    void viewDidLoad() override;
    // The model took a reply or a push; the view is loaded.
    virtual void modelChanged();
    void showTitle();
    // A member whose look is the same in both themes draws it here; the theme hooks call it.
    virtual void applyFixedLook() {}
    // Lays the view and the head out at once, before the view is shown, so the head's fields
    // already stand where they will be seen.
    void layOutHead(const HeadFields& head);
    const CustomInfo& customInfo() const { return *m_customInfo; }

    // For the layouts: a text with its colour; an invalid colour keeps the colour shown.
    static void showText(QLabel* label, const QString& text, const QColor& color);
    // The panel's view at least `minimumWidth` wide: the areas stacked without gaps, then space.
    static QWidget* stackedView(int minimumWidth, const QList<QWidget*>& areas);

private:
    void showSelfStockFace(bool inList);

    std::unique_ptr<RightTopPanelModel> m_model;
    ForumRule m_forumRule;
    SelfStockStore* m_selfStock;
    const CustomInfo* m_customInfo;
    QVButton* m_selfStockButton = nullptr;
    QVButton* m_forumButton = nullptr;
    QLabel* m_priceField = nullptr;
    QLabel* m_changeField = nullptr;
    QLabel* m_changePercentField = nullptr;
    QString m_selfStockImage;
    OpenUrlBlock m_openUrlBlock;
};

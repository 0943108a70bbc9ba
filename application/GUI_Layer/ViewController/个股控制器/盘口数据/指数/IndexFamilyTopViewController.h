#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopViewController.h"
#include "IndexFamilyTopModel.h"

#include <QHash>

class QLabel;
class QVBaseView;

// The view shared by the SH/SZ index and sector panels: a head with name, code and the title,
// the state area as rows of caption and value (second column left, fourth right) from the
// model's label table, and a bar with the self-stock and forum buttons. The labels keep the
// previous code's texts until the model takes the next snapshot. Its look is fixed: the theme
// hooks change nothing.
class IndexFamilyTopViewController : public RightTopViewController
{
    Q_OBJECT

public:
    static constexpr int Width = 260;
    static constexpr int StateRowHeight = 20;

    IndexFamilyTopModel& familyModel() const;
    // Resets the model; nothing on screen changes.
    void initObjects();
    // The family's reset before a new stock is its initObjects.
    void clearCacheDataAndReset() override { initObjects(); }

    QVBaseView* biaoTouView() const { return m_head.view; }
    QVBaseView* functionAreaView() const { return m_functionAreaView; }
    QLabel* indexName() const { return m_head.name; }
    QLabel* indexCode() const { return m_head.code; }
    QLabel* nowPriceTF() const { return m_head.price; }
    QLabel* zhangDieTF() const { return m_head.change; }
    QLabel* zhangFuTF() const { return m_head.changePercent; }
    // The value label of the state area under its name ("lastClose", "upCount", ...).
    QLabel* valueLabel(const QString& name) const { return m_valueLabels.value(name); }

protected:
    IndexFamilyTopViewController(std::unique_ptr<IndexFamilyTopModel> model, ForumRule forumRule,
                                 const Services& services, QObject* parent);

    // The head, the state area wrapped by the member, and the button bar.
    QWidget* buildView(const std::function<QWidget*(QWidget* parent, QWidget* stateArea)>& wrapStateArea);
    void viewDidLoad() override;
    void modelChanged() override;

private:
    QWidget* buildStateArea(QWidget* parent);
    void showHead();
    void reloadDataForStateArea();

    HeadFields m_head{};
    QVBaseView* m_functionAreaView = nullptr;
    QHash<QString, QLabel*> m_valueLabels;
};

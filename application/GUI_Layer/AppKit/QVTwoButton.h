#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"

#include <QIcon>

class QVButton;
class QVMenuButton;

// A selectable title button on the left and a small drop-down button on the right,
// in one bordered box. The owner sets the box's look, calls initLeftButton() and
// initRightButton(), connects the left button and gives the right one its menus.
class QVTwoButton : public QVBaseView
{
    Q_OBJECT

public:
    explicit QVTwoButton(QWidget* parent = nullptr);

    // Each makes its button once, laid out by the present size.
    void initLeftButton();
    void initRightButton();
    QVButton* leftButton() const;
    QVMenuButton* rightButton() const;

    QString titleOnLeft() const;
    // An empty title is ignored.
    void setTitleOnLeft(const QString& title);
    // A null image is ignored.
    void setImageOnRight(const QIcon& image);

    bool isSelected() const;
    void setIsSelected(bool selected);
    QColor backgroundColorSelected() const;
    void setBackgroundColorSelected(const QColor& color);

protected:
    void drawEdges(QPainter& painter) const override;

private:
    bool m_isSelected = false;
    QColor m_backgroundColorSelected;
    QVButton* m_leftButton = nullptr;
    QVMenuButton* m_rightButton = nullptr;
    QString m_titleOnLeft;
};

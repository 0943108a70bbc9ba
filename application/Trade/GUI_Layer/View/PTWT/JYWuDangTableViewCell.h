#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class JYTextField;
class JYWuDangCellModel;
class QLabel;
class WTButton;

// One row of the five-level panel: the side label, the level badge, the price as a button and
// the volume in lots. Every redraw writes a text, image or colour only when it differs from what
// the row shows, and counts the writes it makes (writeCount, for tests). Clicking a non-zero
// price posts ClickPriceNotification with the price text on the shared centre. GUI thread only.
class JYWuDangTableViewCell : public QWidget
{
    Q_OBJECT

public:
    static const QString ClickPriceNotification;

    explicit JYWuDangTableViewCell(QWidget* parent = nullptr);

    // Shows the row; no row model shows "- -" without a badge.
    void refreshCell(const JYWuDangCellModel* row);
    void clickPriceButton();
    // Nothing when the colour is the one applied last.
    void setPriceButtonTextColor(const QColor& color);
    // Nothing when the name is the one shown (its image there or missing from the bundle); else
    // loads the image.
    void setDangWeiImageName(const QString& name);

    QLabel* maiMaiLabel() const { return m_maiMaiLabel; }
    QLabel* dangWeiImageView() const { return m_dangWeiImageView; }
    WTButton* priceButton() const { return m_priceButton; }
    JYTextField* shouShuLabel() const { return m_shouShuLabel; }
    QColor priceButtonTextColor() const { return m_priceButtonTextColor; }
    QString dangWeiImageName() const { return m_dangWeiImageName; }
    int writeCount() const { return m_writeCount; }

private:
    void showTexts(const JYWuDangCellModel& row);
    void showEmpty();
    void setSideText(const QString& text);
    void setPriceTitle(const QString& title);
    void setShouShu(const QString& lots);
    void setTextColors(const QColor& color);
    void colourPrice(const QString& price, const QString& yesterdayPrice);

    QLabel* m_maiMaiLabel;
    QLabel* m_dangWeiImageView;
    WTButton* m_priceButton;
    JYTextField* m_shouShuLabel;
    QColor m_priceButtonTextColor;
    QColor m_textColor;
    QString m_dangWeiImageName;
    int m_writeCount = 0;
};

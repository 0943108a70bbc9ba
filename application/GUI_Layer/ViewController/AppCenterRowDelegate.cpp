#include "GUI_Layer/ViewController/AppCenterRowDelegate.h"

#include "Platform/BundleImage.h"

#include <QPainter>
#include <QStandardItem>

namespace {

constexpr int IconSize = 36;
constexpr int Margin = 10;

} // namespace

const QColor AppCenterRowDelegate::BriefIntroColor(121, 122, 123);

QStandardItem* AppCenterRowDelegate::rowOf(const QVariantMap& entry)
{
    auto* item = new QStandardItem(entry.value(QStringLiteral("YingYongName")).toString());
    item->setData(entry.value(QStringLiteral("YingYongBriefIntro")).toString(), BriefIntroRole);
    item->setData(entry.value(QStringLiteral("YingYongImageName")).toString(), ImageNameRole);
    item->setData(entry.value(QStringLiteral("YingYongURL")).toString(), UrlRole);
    return item;
}

void AppCenterRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->fillRect(option.rect, rowBackground(option));
    if ((option.state & QStyle::State_Selected) && !gradient().isNull()) {
        painter->setClipRect(option.rect);
        gradient().draw(*painter, rowBounds(option), 90, true);
    }
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    const QRect area = option.rect.adjusted(Margin, 0, -Margin, -1);
    const QRect icon(area.left(), area.center().y() - IconSize / 2, IconSize, IconSize);
    // A missing image leaves the place empty.
    const QPixmap image = BundleImage::named(index.data(ImageNameRole).toString());
    if (!image.isNull())
        painter->drawPixmap(icon, image);
    const QRect texts = area.adjusted(IconSize + Margin, 0, 0, 0);
    const int half = texts.height() / 2;
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(texts.adjusted(0, 0, 0, -half), Qt::AlignLeft | Qt::AlignBottom, index.data(NameRole).toString());
    painter->setPen(BriefIntroColor);
    painter->drawText(texts.adjusted(0, half + 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      option.fontMetrics.elidedText(index.data(BriefIntroRole).toString(), Qt::ElideRight, texts.width()));
    painter->restore();
}

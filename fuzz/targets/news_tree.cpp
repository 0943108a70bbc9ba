#include "FuzzTarget.h"

#include "GUI_Layer/ViewController/模型/NewsTreeItem.h"

#include <QByteArrayView>

// A news-tree body: every node read into name, id and address.
QOVAN_FUZZ_TARGET(news_tree)
{
    NewsTreeItem::listFromTree(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
}

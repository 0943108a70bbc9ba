#pragma once

#include <QString>

#include <functional>

class DingPanZhuShouViewController;
class PageContainerRegistry;
class QObject;
class ThumbnailTableViewController;

// What the single-stock page builds its parts with. Empty members mean the program's own:
// the shared container registry, the real lists, the bundled market table.
struct GeGuPageParts
{
    const PageContainerRegistry* containers = nullptr;
    std::function<ThumbnailTableViewController*(QObject* parent)> makeThumbnail{};
    std::function<DingPanZhuShouViewController*(QObject* parent)> makeDingPan{};
    // Market code to container class name (an XML property list).
    QString marketPageRelationPath{};
};

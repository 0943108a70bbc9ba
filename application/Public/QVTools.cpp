#include "Public/QVTools.h"

#include "Deep_Layer/InstanceIdAllocator.h"

#include <QString>

#include <algorithm>

long QVTools::longFromTimeStamp()
{
    return InstanceIdAllocator::sharedInstance().nextBlock();
}

bool QVTools::isSafeRequestValue(const QString& text, RequestValue kind)
{
    const auto refused = [kind](QChar c) {
        return c == u'&' || c == u'=' || c.isSpace() || c.category() == QChar::Other_Control
            || (kind == RequestValue::ListElement && c == u',');
    };
    return !text.isEmpty() && std::none_of(text.begin(), text.end(), refused);
}

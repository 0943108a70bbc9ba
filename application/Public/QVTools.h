#pragma once

class QString;

// The application's shared tools: class operations only.
class QVTools
{
public:
    // How a value is placed in a "key=value&..." request.
    enum class RequestValue { Whole, ListElement };

    // The base of a fresh block of 64 request instance ids (see InstanceIdAllocator): never a
    // fixed id nor one still registered with a data service. -1 only when every block is taken.
    static long longFromTimeStamp();

    // Whether the text may stand as a value in a quote request: not empty, and without '&', '=',
    // whitespace or control characters; as an element of a ","-joined list also without ','.
    // Request builders send nothing when a value is refused.
    static bool isSafeRequestValue(const QString& text, RequestValue kind = RequestValue::Whole);
};

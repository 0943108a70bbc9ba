#pragma once

#include <memory>

class QVPCBaseDataModel;

// Where decoded quote replies go, on the thread that reads the connection. The delivery id is
// the reply's instance id, or its packet type for pushed data (instance 0); login replies come
// with id 0. The quote data service implements it and hands each reply to its requesters.
class QuoteReplySink
{
public:
    virtual ~QuoteReplySink() = default;
    // model is never null.
    virtual void deliverData(const std::shared_ptr<QVPCBaseDataModel>& model, long deliveryId) = 0;
    // A reply without usable body: missing, cut short, or failing to decompress or decode.
    virtual void deliverFailure(long deliveryId) = 0;
};

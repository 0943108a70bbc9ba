#pragma once

#include "Deep_Layer/ReplyPacketHead.h"

#include <cstdint>
#include <optional>

// Base of every quote reply model: the instance id the reply answers and the reply's head.
// Login replies and replies built from an undecompressed body carry instance 0 and no head.
class QVPCBaseDataModel
{
public:
    virtual ~QVPCBaseDataModel() = default;

    std::int32_t instanceId() const { return m_instanceId; }
    void setInstanceId(std::int32_t value) { m_instanceId = value; }
    const std::optional<ReplyPacketHead>& head() const { return m_head; }
    void setHead(const std::optional<ReplyPacketHead>& value) { m_head = value; }

private:
    std::int32_t m_instanceId = 0;
    std::optional<ReplyPacketHead> m_head;
};

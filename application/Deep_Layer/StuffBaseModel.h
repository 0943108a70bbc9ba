#pragma once

#include "Deep_Layer/QVPCBaseDataModel.h"

#include <cstdint>
#include <memory>

class MobileDbFileInfoModel;

// Base of the mobile-protocol reply models. The reply processor sets the instance id (the
// head's page id); table and curve models carry the facts of their DB file in mobileInfo.
// The remaining properties are kept for callers; the protocol sets none of them.
class StuffBaseModel : public QVPCBaseDataModel
{
public:
    const std::shared_ptr<MobileDbFileInfoModel>& mobileInfo() const { return m_mobileInfo; }
    void setMobileInfo(std::shared_ptr<MobileDbFileInfoModel> value) { m_mobileInfo = std::move(value); }
    std::int32_t structType() const { return m_structType; }
    void setStructType(std::int32_t value) { m_structType = value; }
    std::int32_t frameId() const { return m_frameId; }
    void setFrameId(std::int32_t value) { m_frameId = value; }
    std::int32_t pageid() const { return m_pageid; }
    void setPageid(std::int32_t value) { m_pageid = value; }
    std::int32_t updateTime() const { return m_updateTime; }
    void setUpdateTime(std::int32_t value) { m_updateTime = value; }
    bool isRealData() const { return m_isRealData; }
    void setIsRealData(bool value) { m_isRealData = value; }
    bool bLocalData() const { return m_bLocalData; }
    void setBLocalData(bool value) { m_bLocalData = value; }

private:
    std::shared_ptr<MobileDbFileInfoModel> m_mobileInfo;
    std::int32_t m_structType = 0;
    std::int32_t m_frameId = 0;
    std::int32_t m_pageid = 0;
    std::int32_t m_updateTime = 0;
    bool m_isRealData = false;
    bool m_bLocalData = false;
};

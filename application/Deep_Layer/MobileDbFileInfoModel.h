/*
 * Holds the facts about one DB file that MobileDbFileProcessor fills while reading a curve; the
 * processor only creates an empty one for tables. It is a plain holder of getters and setters, and
 * no field depends on another. The defaults stand until the header items or the file's first index
 * replace them.
 */
#pragma once

#include <QString>
#include <cstdint>

// Facts about one mobile DB file, filled while its table or curve is read.
class MobileDbFileInfoModel
{
public:
    std::int32_t nDate() const { return m_nDate; }
    void setNDate(std::int32_t value) { m_nDate = value; }
    std::int32_t nLastTime() const { return m_nLastTime; }
    void setNLastTime(std::int32_t value) { m_nLastTime = value; }
    std::int32_t nPeriod() const { return m_nPeriod; }
    void setNPeriod(std::int32_t value) { m_nPeriod = value; }
    // Set from the integer item with id 0x8306.
    std::int32_t nHistoryData() const { return m_nHistoryData; }
    void setNHistoryData(std::int32_t value) { m_nHistoryData = value; }
    // Set to the declared record count, clamped to int32, not to the number of records actually
    // read.
    std::int32_t nRecordSum() const { return m_nRecordSum; }
    void setNRecordSum(std::int32_t value) { m_nRecordSum = value; }
    bool bSave() const { return m_bSave; }
    void setBSave(bool value) { m_bSave = value; }
    // Null until a file names them.
    const QString& strCode() const { return m_strCode; }
    void setStrCode(const QString& value) { m_strCode = value; }
    const QString& strTechName() const { return m_strTechName; }
    void setStrTechName(const QString& value) { m_strTechName = value; }

private:
    std::int32_t m_nDate = 20100609;
    std::int32_t m_nLastTime = 0;
    // -1 means no period item was read. The period integer item sets it, the period array item
    // sets it to 14, and whichever is read later wins.
    std::int32_t m_nPeriod = -1;
    std::int32_t m_nHistoryData = 0;
    std::int32_t m_nRecordSum = 0;
    // Cleared when the file's first index is not 0.
    bool m_bSave = true;
    QString m_strCode;
    QString m_strTechName;
};

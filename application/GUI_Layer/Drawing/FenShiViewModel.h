#pragma once

#include "Deep_Layer/PCDBFileDataModel.h"
#include "GUI_Layer/Drawing/CurvePoint.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

class QDateTime;
class QuoteRecord;

// The intraday chart's data: keeps one day's minute records, merges pushed minutes into them
// and computes the series the chart draws (price, amount, average or lead line, volume,
// volume ratio, MACD), the time axis and the value ranges.
//
// Record fields: 1 time (a packed quote time in the day's records, seconds since 1970 in a
// push, a minute text in the fillers the merge adds), 10 price, 13 cumulative volume,
// 19 cumulative amount, 40 the lead line of an index. Extension fields: 6 previous close,
// 32770 the trading-time axis. Market times are read in Shanghai, US markets' in New York,
// whatever the machine's zone. Main thread only.
class FenShiViewModel
{
public:
    using Series = std::vector<CurvePoint>;
    // The "x" of a minute that is not on the time axis.
    static constexpr std::int64_t NotFound = std::numeric_limits<std::int64_t>::max();

    // Takes a copy of the day's reply and runs one calculation pass.
    void initDataModel(const PCDBFileDataModel& reply);
    // Merges the first record of a pushed minute: the same minute replaces the last record,
    // later minutes append (with fillers for skipped minutes); cumulative values never go
    // back. A push outside trading hours, off the axis, before the last stored minute or
    // with a missing price, volume or amount changes nothing.
    void updateDataModel(const PCDBFileDataModel& push);
    // Drops the records and empties the series and the minute texts; ranges, base price,
    // axis, counters and the values given by the view stay.
    void clearCacheData();

    // Null before the first reply and after clearCacheData.
    const PCDBFileDataModel* dataModel() const { return m_dataModel ? &*m_dataModel : nullptr; }
    QString market() const { return m_market; }
    // An empty market is ignored.
    void setMarket(const QString& market);
    int currentStockType() const { return m_currentStockType; }
    double lastClose() const { return m_lastClose; }
    double guZhiQiHuoZuoJie() const { return m_guZhiQiHuoZuoJie; }
    void setGuZhiQiHuoZuoJie(double value) { m_guZhiQiHuoZuoJie = value; }
    double fiveDayTotalVol() const { return m_fiveDayTotalVol; }
    void setFiveDayTotalVol(double value) { m_fiveDayTotalVol = value; }
    std::int64_t totalCount() const { return m_totalCount; }

    bool realTimeLineDataIsRequired() const { return m_realTimeLineDataIsRequired; }
    bool volumeDataIsRequired() const { return m_volumeDataIsRequired; }
    bool liangBiDataIsRequired() const { return m_liangBiDataIsRequired; }
    bool MACDDataIsRequired() const { return m_MACDDataIsRequired; }
    // Turning an indicator on computes it at once; the same value again does nothing.
    void setLiangBiDataIsRequired(bool required);
    void setMACDDataIsRequired(bool required);

    const QList<int>& timexias_FS() const { return m_timexias_FS; }
    const QStringList& timesMArray_FS() const { return m_timesMArray_FS; }
    const std::vector<double>& newPricesMArray_FS() const { return m_newPricesMArray_FS; }
    const std::vector<double>& volumesMArray_FS() const { return m_volumesMArray_FS; }
    const std::vector<double>& moneysMArray_FS() const { return m_moneysMArray_FS; }
    const std::vector<double>& indexLeadMArray_FS() const { return m_indexLeadMArray_FS; }
    const QStringList& timeArray_HHmm() const { return m_timeArray_HHmm; }
    const QList<int>& timeAxis_FS() const { return m_timeAxis_FS; }

    const Series& fenShiCurveData_FS() const { return m_fenShiCurveData_FS; }
    const Series& moneyCurveData_FS() const { return m_moneyCurveData_FS; }
    const Series& averageCurveData_FS() const { return m_averageCurveData_FS; }
    const Series& volumeCurveData_FS() const { return m_volumeCurveData_FS; }
    const Series& liangBiCurveData_FS() const { return m_liangBiCurveData_FS; }
    const Series& MACD_DIFF_Data() const { return m_MACD_DIFF_Data; }
    const Series& MACD_DEA_Data() const { return m_MACD_DEA_Data; }
    const Series& MACD_MACD_Data() const { return m_MACD_MACD_Data; }

    double y_price_max_FS() const { return m_y_price_max_FS; }
    double y_price_min_FS() const { return m_y_price_min_FS; }
    double y_lastClose_FS() const { return m_y_lastClose_FS; }
    double y_volume_max_FS() const { return m_y_volume_max_FS; }
    double y_liangbi_max_FS() const { return m_y_liangbi_max_FS; }
    double y_liangbi_min_FS() const { return m_y_liangbi_min_FS; }

    // One calculation pass: properties, minute texts, price, amount, average or lead,
    // volume, axis copy, then the required indicator.
    void calculateFenShiData();
    void setFenshiProperties();
    void calulateTimeArrayOfHHmm();
    void calculateFenShiCurveData_FS();
    void calculateMoneyCurveData_FS();
    void calculateAverageCurveData_FS();
    void calculateVolumeCurveData_FS();
    void calculateTimeAxis_FS();
    void calculateLiangBiData();
    void calculateMACDData();

    // The base value in place of the no-value mark; any other value as it is.
    static double processInvalidData(double value, double baseValue);
    // The price point's "y" as text; nothing past the price line.
    std::optional<QString> fenShiLinePriceWithXPoint(std::int32_t index) const;

    // Seconds since 1970 read in the market's zone: the packed quote time, "yyyy:MM:dd:HH:mm"
    // and "HHmm". Nothing, or the empty text, for a number that is no instant.
    std::optional<std::int64_t> timeStampToQVTime(double secondsSince1970) const;
    QString getDateFromDoubleNumber(double secondsSince1970) const;
    QString getHHmmDateFromDoubleNumber(double secondsSince1970) const;
    // The same for a market given, with no model at hand.
    static QString getHHmmDateFromDoubleNumber(double secondsSince1970, const QString& market);
    // "%02d:%02d" of the packed time's hour and minute.
    static QString getHHmmDateFromQVTime(std::int64_t packedTime);
    // The instant in the market's zone (New York for US markets, Shanghai for any other); invalid
    // for a number that is no instant.
    static QDateTime marketDateTime(double secondsSince1970, const QString& market);

private:
    QDateTime marketDateTime(double secondsSince1970) const;
    void setTimeArray(const QStringList& minutes);
    std::int64_t positionOf(const QString& minute) const;
    std::int64_t positionOfRecord(std::size_t index) const;
    QString timeOfRecord(std::size_t index) const;
    Series pointsOf(const std::vector<double>& values, double baseValue) const;
    void widenPriceRange(const Series& points);
    void centrePriceRange();

    std::optional<Series> averageOfAShares() const;
    std::optional<Series> averageOfVolumes() const;
    std::optional<Series> leadLine() const;

    std::optional<QuoteRecord> recordOfPush(const QuoteRecord& pushed) const;
    bool mergeRecord(const QuoteRecord& record);

    std::optional<PCDBFileDataModel> m_dataModel = PCDBFileDataModel();
    QString m_market;
    int m_currentStockType = 0;
    double m_lastClose = 0;
    double m_guZhiQiHuoZuoJie = 0;
    double m_fiveDayTotalVol = 0;
    std::int64_t m_totalCount = 0;
    bool m_realTimeLineDataIsRequired = true;
    bool m_volumeDataIsRequired = true;
    bool m_liangBiDataIsRequired = false;
    bool m_MACDDataIsRequired = false;

    QList<int> m_timexias_FS;
    QStringList m_timesMArray_FS;
    std::vector<double> m_newPricesMArray_FS;
    std::vector<double> m_volumesMArray_FS;
    std::vector<double> m_moneysMArray_FS;
    std::vector<double> m_indexLeadMArray_FS;
    QStringList m_timeArray_HHmm;
    QHash<QString, std::int64_t> m_positionOfMinute;
    QList<int> m_timeAxis_FS;

    Series m_fenShiCurveData_FS;
    Series m_moneyCurveData_FS;
    Series m_averageCurveData_FS;
    Series m_volumeCurveData_FS;
    Series m_liangBiCurveData_FS;
    Series m_MACD_DIFF_Data;
    Series m_MACD_DEA_Data;
    Series m_MACD_MACD_Data;

    double m_y_price_max_FS = 0;
    double m_y_price_min_FS = 0;
    double m_y_lastClose_FS = 0;
    double m_y_volume_max_FS = 0;
    double m_y_liangbi_max_FS = 0;
    double m_y_liangbi_min_FS = 0;
};

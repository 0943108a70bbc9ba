/*
 * Resolves a sector's block id before its list can be paged. A look-up by code or by name is
 * written to the data service as a text request. The GB18030 reply is split at commas and read by
 * the subclass's blockIdFromReply; a nonzero id requests the list, while 0 or a failed look-up
 * shows an empty list. m_instanceId ties failure reports to the latest look-up.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/LinkedSectorListController.h"

#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCTXTDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Platform/Gb18030Codec.h"
#include "Public/QVTools.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
constexpr double LookUpTimeoutSeconds = 10.0;
}

void LinkedSectorListController::initObjects()
{
    LinkedPageListController::initObjects();
    setBeFirstResponderWhenAppear(false);
}

MacDataService* LinkedSectorListController::dataService() const
{
    return services().dataService ? services().dataService : &MacDataService::sharedInstance();
}

void LinkedSectorListController::requestForBlockId(ReceiveDispatchData* receiver)
{
    const QString code = QVTools::getCodeString(linkCode());
    const QString market = QVTools::getMarketString(linkCode());
    if (!QVTools::isSafeRequestValue(code) || !QVTools::isSafeRequestValue(market))
        return;
    const long instance = lookUpByCodeInstance();
    sendLookUp(u"id=102&instance=%1&zipversion=3&funcid=5&code=%2&market=%3"_s.arg(instance).arg(code, market),
               instance, receiver);
}

void LinkedSectorListController::requestForBlockIdFromName(ReceiveDispatchData* receiver)
{
    // The peer reads the name unescaped: a name that could split the request is not sent.
    if (!QVTools::isSafeRequestValue(m_blockName))
        return;
    const long instance = QuoteInstanceIds::SectorLookupByName;
    sendLookUp(u"id=102&instance=%1&zipversion=3&funcid=4&blockname=%2"_s.arg(instance).arg(m_blockName), instance,
               receiver);
}

void LinkedSectorListController::sendLookUp(const QString& text, long instance, ReceiveDispatchData* receiver)
{
    if (!receiver)
        return;
    // Recorded before sending, so a failure reported for an earlier look-up's instance is ignored.
    m_instanceId = instance;
    dataService()->writeTextData(text, LookUpTimeoutSeconds, receiver, instance);
}

void LinkedSectorListController::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    const auto* text = dynamic_cast<const PCTXTDataModel*>(model.get());
    if (!text)
        return;
    // Non-text replies were dropped above; here the whole reply is split, so "1A,name" gives two
    // parts.
    setBlockID(blockIdFromReply(Gb18030Codec::decode(text->txtData()).split(u',')));
    if (blockID() != 0)
        requestForMyTable();
    else
        showEmptyList();
}

void LinkedSectorListController::failToReceiveStuffData(long instanceId)
{
    if (instanceId == m_instanceId)
        showEmptyList();
}

void LinkedSectorListController::showEmptyList()
{
    stockModel()->setMainStockTableViewDataArray({});
    setAllCodesNum(0);
    reloadTable();
}

quint32 LinkedSectorListController::readHex(QStringView text)
{
    quint32 value = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const int digit = u >= u'0' && u <= u'9' ? u - u'0'
                        : u >= u'a' && u <= u'f' ? u - u'a' + 10
                        : u >= u'A' && u <= u'F' ? u - u'A' + 10
                                                 : -1;
        // Reading stops at the first non-hex character, and because value is unsigned it keeps
        // only the low 32 bits. Example: "1A," reads as 26.
        if (digit < 0)
            break;
        value = value * 16 + quint32(digit);
    }
    return value;
}

qint32 LinkedSectorListController::readDecimal(QStringView text)
{
    qsizetype i = 0;
    // Only space, tab, newline and carriage return count as leading blanks.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Stops once the value passes 2^31, which is enough for the clamp below to pin it, so a
        // long digit string cannot overflow the 64-bit accumulator.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            break;
    }
    value = negative ? -value : value;
    // Example: "-99999999999" stops early and clamps to the qint32 minimum, and "+12abc" gives 12.
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

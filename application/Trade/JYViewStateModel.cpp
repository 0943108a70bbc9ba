/*
 * Sets the starting state through the same reset the owner can call later, so construction and
 * reset give identical defaults.
 */
#include "Trade/JYViewStateModel.h"

namespace {

const char16_t* const QueryViews[] = {
    u"JYXinguWeituoQuery", u"JYXinguPeiHaoQuery", u"JYXinguZhongQianQuery",
    u"JYPTWTSearchView",   u"JYPTCJSearchView",   u"JYPTZJMXSearchView",
    u"JYChiCangView",      u"JYStockAndBankSearchView", u"JYStockAndBankTransView",
};

} // namespace

JYViewStateModel::JYViewStateModel()
{
    resetViewStateModel();
}

void JYViewStateModel::resetViewStateModel()
{
    m_mainViewIndex = 0;
    m_otherTradesIndex = 0;
    m_newSharesIndex = 0;
    m_isMairu = true;
    // insert overwrites a listed view's earlier title; entries stored under other names are left
    // as they are.
    for (const char16_t* view : QueryViews)
        m_rangeDates.insert(QString::fromUtf16(view), QStringLiteral("今天"));
}

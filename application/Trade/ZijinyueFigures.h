#pragma once

#include <QString>

#include <optional>

class CTradeReplyData;
class CTradeRequestData;
class ZichanDataModel;

// The figures of one funds reply: read on the reply's thread, written into the account's asset
// model on the GUI thread, so that no figure is ever written from two threads.
//
// Money figures are row 0 of the reply's table by caption; one that is missing (absent, not a
// finite number, or the no-value mark 4294967295) leaves the model's earlier text. The flags
// that ask for computed totals are only ever set, never cleared.
class ZijinyueFigures
{
public:
    // With the request's fields when the reply came with its request; without them the model
    // keeps its fund account.
    static ZijinyueFigures fromReply(const CTradeReplyData& reply, const CTradeRequestData* request);

    void applyTo(ZichanDataModel& model) const;

private:
    std::optional<QString> m_zjzh;
    QString m_hblx;
    bool m_needAddJjsz = false;
    std::optional<QString> m_jjsz;
    std::optional<QString> m_zzc;
    bool m_needCalcZzc = false;
    std::optional<QString> m_zsz;
    bool m_needCalcZsz = false;
    std::optional<QString> m_zjye;
    std::optional<QString> m_djje;
    std::optional<QString> m_kqje;
    std::optional<QString> m_kyje;
    std::optional<QString> m_sjje;
};

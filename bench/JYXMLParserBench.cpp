// Web-service replies filling the 4 MiB cap: elements of 256 attributes and unclosed nested
// elements (both refused), and a broker list read whole.

#include "Trade/JYXMLParser.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype ReplyCap = 4 * 1024 * 1024;

QByteArray filled(const QByteArray& head, const QByteArray& piece, const QByteArray& tail)
{
    QByteArray reply = head;
    while (reply.size() + piece.size() + tail.size() <= ReplyCap)
        reply += piece;
    return reply + tail;
}

QByteArray crowdedElement()
{
    QByteArray element = "<r";
    for (int i = 0; i < 256; ++i)
        element += " a" + QByteArray::number(i) + "=\"\"";
    return element + "/>";
}

QByteArray brokerList(int items)
{
    QByteArray reply = "<ret>";
    for (int i = 0; i < items; ++i)
        reply += "<item yybrid=\"" + QByteArray::number(i) + "\" yyb_name=\"Branch " + QByteArray::number(i)
                 + "\" yyb_area=\"sh\" yybfunc=\"1\" authmode=\"0\" wt_version=\"3\" auth_type=\"0\"/>";
    return reply + "</ret>";
}

void parse(benchmark::State& state, const QByteArray& reply)
{
    for (auto _ : state) {
        JYXMLParser parser(nullptr);
        parser.xmlParserWithData(reply);
        benchmark::DoNotOptimize(parser.xmlDic().size());
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}

void BM_CrowdedElementsToTheCap(benchmark::State& state)
{
    parse(state, filled("<list>", crowdedElement(), "</list>"));
}

void BM_UnclosedElementsToTheCap(benchmark::State& state)
{
    parse(state, filled({}, "<a>", {}));
}

void BM_BrokerListOfFiveThousandItems(benchmark::State& state)
{
    parse(state, brokerList(5000));
}

} // namespace

BENCHMARK(BM_CrowdedElementsToTheCap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnclosedElementsToTheCap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrokerListOfFiveThousandItems)->Unit(benchmark::kMillisecond);

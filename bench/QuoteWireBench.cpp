#include "Deep_Layer/QVDecompressor.h"
#include "Deep_Layer/QVFrameCutter.h"
#include "Deep_Layer/QVMacSocketProcessor.h"

#include "quote/QuoteFrameBuilder.h"
#include "quote/RecordTableBuilder.h"
#include "quote/ReplyBuilder.h"

#include <benchmark/benchmark.h>

namespace {
void cutInChunks(benchmark::State& state, const QByteArray& stream, qsizetype chunk)
{
    for (auto _ : state) {
        QVFrameCutter cutter;
        qsizetype frames = 0;
        for (qsizetype from = 0; from < stream.size(); from += chunk)
            frames += cutter.feed(QByteArrayView(stream).sliced(from, std::min(chunk, stream.size() - from))).size();
        benchmark::DoNotOptimize(frames);
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}

void BM_CutSmallFramesIn64KChunks(benchmark::State& state)
{
    const QByteArray frame = QuoteFrameBuilder::frame(QByteArray(200, 'q'));
    cutInChunks(state, frame.repeated(100000), 64 * 1024);
}
BENCHMARK(BM_CutSmallFramesIn64KChunks)->Unit(benchmark::kMillisecond);

void BM_CutOneLargeFrameIn1400ByteChunks(benchmark::State& state)
{
    cutInChunks(state, QuoteFrameBuilder::frame(QByteArray(4 * 1024 * 1024, 'q')), 1400);
}
BENCHMARK(BM_CutOneLargeFrameIn1400ByteChunks)->Unit(benchmark::kMillisecond);

RecordTableBuilder quoteTable()
{
    using Table = RecordTableBuilder;
    Table table;
    table.field(5, Table::Text, 10).field(55, Table::Text, 16, Table::Gb18030);
    for (std::uint32_t id : {6u, 7u, 8u, 9u, 10u, 13u, 19u, 199112u})
        table.field(id, Table::Packed, 4);
    for (int row = 0; row < 5000; ++row) {
        QList<QByteArray> cells{QByteArray("USHA") + QByteArray::number(600000 + row), QByteArray("\xC6\xD6\xB7\xA2")};
        for (int column = 0; column < 8; ++column)
            cells.append(Table::packed(0xA0000000u | std::uint32_t(2u << 28) | std::uint32_t(1000 + row * 3 + column)));
        table.record(cells);
    }
    return table;
}

void BM_SnappyTable(benchmark::State& state)
{
    const QByteArray compressed = ReplyBuilder::snappy(quoteTable().build());
    for (auto _ : state)
        benchmark::DoNotOptimize(QVDecompressor::snappy(compressed));
}
BENCHMARK(BM_SnappyTable)->Unit(benchmark::kMicrosecond);

void BM_ZlibTable(benchmark::State& state)
{
    const QByteArray compressed = ReplyBuilder::zlib(quoteTable().build());
    for (auto _ : state)
        benchmark::DoNotOptimize(QVDecompressor::zlib(compressed));
}
BENCHMARK(BM_ZlibTable)->Unit(benchmark::kMicrosecond);

void BM_RecordStreamAndTranspose(benchmark::State& state)
{
    const QByteArray compressed = quoteTable().buildRecordCompressed();
    const QVMacSocketProcessor processor(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(processor.unzipQVcompress(compressed));
}
BENCHMARK(BM_RecordStreamAndTranspose)->Unit(benchmark::kMicrosecond);
}

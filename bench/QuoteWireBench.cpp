#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QVFrameCutter.h"
#include "Deep_Layer/QVMacSocketProcessor.h"
#include "Deep_Layer/QuoteReplySink.h"
#include "Deep_Layer/RecordTableParser.h"

#include "quote/QuoteFrameBuilder.h"
#include "quote/RecordTableBuilder.h"
#include "quote/ReplyBuilder.h"

#include <QHash>

#include <benchmark/benchmark.h>
#include <snappy.h>
#include <zlib.h>

#include <memory>
#include <string>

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

// A quote table of `rows` rows of ten fields: an ASCII key, a GB18030 name, eight packed numbers.
constexpr int kQuoteTableFields = 10;
RecordTableBuilder quoteTable(int rows)
{
    using Table = RecordTableBuilder;
    Table table;
    table.field(5, Table::Text, 10).field(55, Table::Text, 16, Table::Gb18030);
    for (std::uint32_t id : {6u, 7u, 8u, 9u, 10u, 13u, 19u, 199112u})
        table.field(id, Table::Packed, 4);
    for (int row = 0; row < rows; ++row) {
        QList<QByteArray> cells{QByteArray("USHA") + QByteArray::number(600000 + row), QByteArray("\xC6\xD6\xB7\xA2")};
        for (int column = 0; column < 8; ++column)
            cells.append(Table::packed(0xA0000000u | std::uint32_t(2u << 28) | std::uint32_t(1000 + row * 3 + column)));
        table.record(cells);
    }
    return table;
}

const QByteArray& quoteTableBytes(int rows)
{
    static QHash<int, QByteArray> built;
    if (!built.contains(rows))
        built.insert(rows, quoteTable(rows).build());
    return built[rows];
}

// Throughput counted in table bytes, so every figure reads against the raw decompressors'.
void countTableBytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * quoteTableBytes(int(state.range(0))).size());
}

void BM_RawSnappy(benchmark::State& state)
{
    const QByteArray& table = quoteTableBytes(int(state.range(0)));
    const QByteArray compressed = ReplyBuilder::snappy(table);
    std::string output(size_t(table.size()), '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(snappy::RawUncompress(compressed.constData(), size_t(compressed.size()), output.data()));
    countTableBytes(state);
}

void BM_RawZlib(benchmark::State& state)
{
    const QByteArray& table = quoteTableBytes(int(state.range(0)));
    const QByteArray compressed = ReplyBuilder::zlib(table);
    QByteArray output(table.size(), Qt::Uninitialized);
    for (auto _ : state) {
        uLongf length = uLongf(output.size());
        benchmark::DoNotOptimize(uncompress(reinterpret_cast<Bytef*>(output.data()), &length,
                                            reinterpret_cast<const Bytef*>(compressed.constData()), uLong(compressed.size())));
    }
    countTableBytes(state);
}

// Keeps the last model so delivery costs what it costs a requester holding it.
class KeepingSink : public QuoteReplySink
{
public:
    void deliverData(const std::shared_ptr<QVPCBaseDataModel>& model, long) override { last = model; }
    void deliverFailure(long) override { last.reset(); }
    std::shared_ptr<QVPCBaseDataModel> last;
};

enum class Rows { Lazy, Made, Read };

// Reads every value of a record once, as a list page shows it: texts as text, numbers as numbers.
// The number of values read.
qint64 readEveryValue(const QuoteRecord& record)
{
    qint64 read = 0;
    for (const QuoteRecord::Entry& entry : record) {
        if (entry.second.kind() == QuoteValue::Kind::Text)
            benchmark::DoNotOptimize(entry.second.toText());
        else
            benchmark::DoNotOptimize(entry.second.toDouble());
        ++read;
    }
    return read;
}

// The whole decode of a framed reply: cut, head, decompress, record-table parse, delivery; with
// Rows::Made, then one field read from every delivered record, which makes all of its values;
// with Rows::Read, then every value of every record read once.
void decodeReplies(benchmark::State& state, quint16 compression, QByteArray (*compress)(QByteArrayView), Rows rows)
{
    const QByteArray frame = ReplyBuilder()
                                 .setInstanceId(7)
                                 .setDataFormat(compression | ReplyBuilder::RecordTable)
                                 .setBody(compress(quoteTableBytes(int(state.range(0)))))
                                 .frame();
    KeepingSink sink;
    QVMacSocketProcessor processor(&sink);
    qint64 valuesRead = 0;
    for (auto _ : state) {
        processor.process(frame, false);
        if (rows == Rows::Lazy)
            continue;
        if (const auto* model = dynamic_cast<const PCDBFileDataModel*>(sink.last.get()))
            for (const QuoteRecord& record : model->arrBody()) {
                if (rows == Rows::Made)
                    benchmark::DoNotOptimize(record.get(10));
                else
                    valuesRead += readEveryValue(record);
            }
    }
    const auto model = std::dynamic_pointer_cast<PCDBFileDataModel>(sink.last);
    if (!model || model->arrBody().size() != state.range(0))
        state.SkipWithError("the reply did not decode to its records");
    else if (rows == Rows::Read && valuesRead != qint64(state.iterations()) * state.range(0) * kQuoteTableFields)
        state.SkipWithError("not every value was read");
    countTableBytes(state);
}

void BM_DecodeSnappyReply(benchmark::State& state)
{
    decodeReplies(state, ReplyBuilder::Snappy, &ReplyBuilder::snappy, Rows::Lazy);
}

void BM_DecodeSnappyReplyAndMakeEveryRecord(benchmark::State& state)
{
    decodeReplies(state, ReplyBuilder::Snappy, &ReplyBuilder::snappy, Rows::Made);
}

void BM_DecodeSnappyReplyAndReadEveryValue(benchmark::State& state)
{
    decodeReplies(state, ReplyBuilder::Snappy, &ReplyBuilder::snappy, Rows::Read);
}

QByteArray zlibOf(QByteArrayView bytes) { return ReplyBuilder::zlib(bytes); }

void BM_DecodeZlibReply(benchmark::State& state)
{
    decodeReplies(state, ReplyBuilder::Zlib, &zlibOf, Rows::Lazy);
}

// The parse alone; the last table is kept until the next is read, as a requester keeps it.
void BM_ParseRecordTable(benchmark::State& state)
{
    const QByteArray& table = quoteTableBytes(int(state.range(0)));
    std::unique_ptr<RecordTableParser> last;
    for (auto _ : state)
        last = std::make_unique<RecordTableParser>(table);
    countTableBytes(state);
}

// The parse, then one field read from every record, which makes all of its values.
void BM_ParseRecordTableAndReadEveryRecord(benchmark::State& state)
{
    const QByteArray& table = quoteTableBytes(int(state.range(0)));
    std::unique_ptr<RecordTableParser> last;
    for (auto _ : state) {
        last = std::make_unique<RecordTableParser>(table);
        for (const QuoteRecord& record : last->records())
            benchmark::DoNotOptimize(record.get(10));
    }
    countTableBytes(state);
}

// Each decode beside the raw decompressor of the same bodies: snappy at a page, a market list and
// a whole market. Run with --benchmark_repetitions and --benchmark_enable_random_interleaving so
// that the figures share the machine's load.
void snappySizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(60)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_RawSnappy)->Apply(snappySizes);
BENCHMARK(BM_DecodeSnappyReply)->Apply(snappySizes);
BENCHMARK(BM_DecodeSnappyReplyAndMakeEveryRecord)->Apply(snappySizes);
BENCHMARK(BM_DecodeSnappyReplyAndReadEveryValue)->Apply(snappySizes);
BENCHMARK(BM_RawZlib)->Arg(60)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeZlibReply)->Arg(60)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseRecordTable)->Arg(60)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseRecordTableAndReadEveryRecord)->Arg(60)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_RecordStreamAndTranspose(benchmark::State& state)
{
    const QByteArray compressed = quoteTable(5000).buildRecordCompressed();
    const QVMacSocketProcessor processor(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(processor.unzipQVcompress(compressed));
}
BENCHMARK(BM_RecordStreamAndTranspose)->Unit(benchmark::kMicrosecond);
}

#include "Deep_Layer/QVFrameCutter.h"

#include "quote/QuoteFrameBuilder.h"

#include <gtest/gtest.h>

namespace {
const QByteArray kFirst("first payload");
const QByteArray kSecond(300, 's');

struct CutCase
{
    const char* name;
    QList<QByteArray> reads;
    QList<QByteArray> expected;
};

QByteArray framed(const QByteArray& payload) { return QuoteFrameBuilder::frame(payload); }

QList<QByteArray> split(const QByteArray& bytes, QList<qsizetype> cuts)
{
    QList<QByteArray> parts;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        parts.append(bytes.mid(from, cut - from));
        from = cut;
    }
    parts.append(bytes.mid(from));
    return parts;
}

QList<QByteArray> chunks(const QByteArray& bytes, qsizetype size)
{
    QList<QByteArray> parts;
    for (qsizetype from = 0; from < bytes.size(); from += size)
        parts.append(bytes.mid(from, size));
    return parts;
}

QList<CutCase> cases()
{
    const QByteArray both = framed(kFirst) + framed(kSecond);
    return {
        {"TwoFramesInOneRead", {both}, {kFirst, kSecond}},
        {"OneFrameOverThreeReads", split(framed(kSecond), {5, 13}), {kSecond}},
        {"HeadSplitAfterMarkerAndThreeDigits", split(framed(kFirst), {7}), {kFirst}},
        {"GarbageBeforeMarkerIsSkipped", {QByteArray("junk\xFD\xFDjunk") + framed(kFirst)}, {kFirst}},
        {"FiveMarkerBytesInARow", {QByteArray(1, char(0xFD)) + framed(kFirst)}, {kFirst}},
        {"LongRunOfMarkerBytesSplit", {QByteArray(6, char(0xFD)), framed(kFirst)}, {kFirst}},
        {"TenByteReads", chunks(both, 10), {kFirst, kSecond}},
        {"ReadEndsInsideMarker", split(both, {framed(kFirst).size() + 2}), {kFirst, kSecond}},
        {"ReadEndsAfterMarker", split(both, {framed(kFirst).size() + 4}), {kFirst, kSecond}},
        {"ByteByByte", chunks(both, 1), {kFirst, kSecond}},
        {"EmptyPayload", {framed({}) + framed(kFirst)}, {QByteArray(), kFirst}},
        {"LengthReadUpToTheFirstNonDigit", {QByteArray("\xFD\xFD\xFD\xFD     3zz?xyz") + framed(kFirst)}, {QByteArray("xyz"), kFirst}},
    };
}

}

TEST(QVFrameCutter, YieldsEveryFrameOnceInOrder)
{
    for (const CutCase& c : cases()) {
        SCOPED_TRACE(c.name);
        QVFrameCutter cutter;
        QList<QByteArray> payloads;
        for (const QByteArray& read : c.reads)
            payloads += cutter.feed(read);
        EXPECT_EQ(payloads, c.expected);
        EXPECT_EQ(cutter.pendingBytes(), 0);
    }
}

TEST(QVFrameCutter, PayloadArrivesOnlyWithItsLastByte)
{
    QVFrameCutter cutter;
    const QList<QByteArray> parts = split(framed(kSecond), {5, 13});
    EXPECT_TRUE(cutter.feed(parts[0]).isEmpty());
    EXPECT_TRUE(cutter.feed(parts[1]).isEmpty());
    EXPECT_EQ(cutter.feed(parts[2]), QList<QByteArray>{kSecond});
}

TEST(QVFrameCutter, KeepsOnlyBytesThatCanStillStartAFrame)
{
    QVFrameCutter cutter;
    EXPECT_TRUE(cutter.feed("garbage without marker").isEmpty());
    EXPECT_EQ(cutter.pendingBytes(), 0);
    EXPECT_TRUE(cutter.feed(QByteArray("tail\xFD\xFD", 6)).isEmpty());
    EXPECT_EQ(cutter.pendingBytes(), 2);
    EXPECT_TRUE(cutter.feed(QByteArray(10, char(0xFD))).isEmpty());
    EXPECT_EQ(cutter.pendingBytes(), 4);
    EXPECT_EQ(cutter.feed(framed(kFirst).mid(4)), QList<QByteArray>{kFirst});
}

TEST(QVFrameCutter, ClearDropsAPartialFrame)
{
    QVFrameCutter cutter;
    cutter.feed(framed(kSecond).left(20));
    cutter.clear();
    EXPECT_EQ(cutter.pendingBytes(), 0);
    EXPECT_EQ(cutter.feed(framed(kFirst)), QList<QByteArray>{kFirst});
}

namespace {
QByteArray headDeclaring(qint64 length)
{
    return QByteArray(4, char(0xFD)) + QByteArray::number(length, 16).rightJustified(8, '0') + QByteArray(1, '\0');
}
}

TEST(QVFrameCutter, RefusesAHeadDeclaringMoreThanTheCapAndHoldsNothing)
{
    QVFrameCutter cutter;
    const QByteArray stream = framed(kFirst) + headDeclaring(0xFFFFFFF0) + QByteArray(1000, 'x') + framed(kSecond);
    EXPECT_EQ(cutter.feed(stream), QList<QByteArray>{kFirst});
    EXPECT_TRUE(cutter.refused());
    EXPECT_EQ(cutter.pendingBytes(), 0);
    EXPECT_TRUE(cutter.feed(framed(kSecond)).isEmpty());
    EXPECT_EQ(cutter.pendingBytes(), 0);

    cutter.clear();
    EXPECT_FALSE(cutter.refused());
    EXPECT_EQ(cutter.feed(framed(kSecond)), QList<QByteArray>{kSecond});
}

TEST(QVFrameCutter, AcceptsAHeadDeclaringExactlyTheCap)
{
    QVFrameCutter cutter;
    EXPECT_TRUE(cutter.feed(headDeclaring(QVFrameCutter::kMaxPayload) + "abc").isEmpty());
    EXPECT_FALSE(cutter.refused());
    EXPECT_EQ(cutter.pendingBytes(), 13 + 3);
    cutter.feed(headDeclaring(QVFrameCutter::kMaxPayload + 1));
    EXPECT_FALSE(cutter.refused()) << "still inside the first frame's payload";
}

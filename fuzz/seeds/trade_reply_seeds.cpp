// Writes the seeds of the trade_reply target into the folder named on the command line: each
// kind of reply in its decoded form, sealed for a quick-key session and for a key-pair session
// (the target's fixed keys), the login packets, and one packet of each decoding error.
#include "support/BrokerCrypto.h"
#include "support/Hd10Builder.h"
#include "support/TradeReplyBuilder.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testsupport;

// Copies the value's object bytes in host byte order, for example 4 bytes for raw(0.1f) and 8 for
// raw(10.0).
template <class T>
std::string raw(T value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Every seed reply carries sequence 7; the defaults give no data part and no fields.
TradeReply reply(unsigned short typeWord, char dataType = 0, std::string dataPart = {}, ReplyFields fields = {})
{
    TradeReply made;
    made.typeWord = typeWord;
    made.sequence = 7;
    made.dataType = dataType;
    made.dataPart = std::move(dataPart);
    made.fields = std::move(fields);
    return made;
}

// Every sealed seed uses this one set of demo key material, server RSA key and session word.
SealKeys keys()
{
    SealKeys sealed;
    sealed.key = AccountKeyMaterial(kDemoTradeAccount, kDemoTradeIv);
    sealed.serverKey = &BrokerRsaKey::DemoServerKey();
    sealed.sessionWord = kDemoSessionWord;
    return sealed;
}

std::vector<std::pair<std::string, std::string>> decodedReplies()
{
    // A table of two columns and two rows, reused as the data part of several replies below.
    const std::string table = buildHd10({{0x2000 | 2102, 0, 0x10}, {0x5000 | 2106, 0, 0x32}},
                                        {{std::string("600000"), 10.5}, {std::string("000001"), 9.25}});
    const std::string text = "note=yes";
    const ReplyFields stock = {{146, "\x03\x05\x07"}, {153, raw(0.1f)}, {162, "\x1A"}, {163, "600000"},
                               {170, raw(10.0)}, {214, raw(0x3200u)}, {317, "NAME"}, {326, raw(10.5)},
                               {494, std::string(1, '\0')}};
    // A copy, so stock stays unchanged while the newer variant adds three fields.
    ReplyFields newerStock = stock;
    newerStock[186] = "N";
    newerStock[194] = raw(9.5f);
    newerStock[222] = raw(93005u);
    TradeReply records = reply(0x601, 0, table);
    // Three extension records of two kinds, followed by 20 zero bytes.
    records.trailer = extensionRecord("EX", "ABC", "a=1") + extensionRecord("SX", "SRV", "s=3") +
                      extensionRecord("EX", "DEF", "b=2") + std::string(20, '\0');
    TradeReply refused = reply(0x102);
    refused.errorCode = -17;
    refused.errorMessage = "no funds";
    // The order matters: main picks entries 7 (push-text-and-table) and 9 (push-text) by index, so
    // inserting or moving an entry above them changes those seeds. In push-text-and-table the
    // int32 prefix counts itself plus the text, 4 + 8 = 12 for "note=yes". The notice-percent
    // value needs the explicit length 9 because the C-string constructor would stop at the
    // embedded NUL.
    return {
        {"funds", buildReply(reply(5, 0, {}, {{174, raw(100.5)}, {214, raw(0x10000u)}, {218, raw(70.5)}}))},
        {"stock", buildReply(reply(0x401, 0, {}, stock))},
        {"stock-newer", buildReply(reply(0x401, 0, {}, newerStock))},
        {"login-completion", buildReply(reply(0x605, 0, table, {{242, "F0001"}}))},
        {"notice-percent", buildReply(reply(0x605, 0, table, {{146, std::string("%%Closed\0", 9)}, {242, "F1"}}))},
        {"notice-count", buildReply(reply(0x605, 0, table + "NOTICE-12345", {{146, "##0012"}}))},
        {"trade-password", buildReply(reply(0x1000, 0, {}, {{242, std::string(48, 't')}, {306, "HOLDER"}}))},
        {"push-text-and-table", buildReply(reply(0x905, '4', raw<std::int32_t>(4 + int(text.size())) + text + table))},
        {"push-table", buildReply(reply(0x905, '2', table))},
        {"push-text", buildReply(reply(0xB01, 'x', "cmd=gp_push_chengjiao\n"))},
        {"extension-records", buildReply(records)},
        {"transfer", buildReply(reply(11, 0, {}, {{317, "HT0011"}}))},
        {"cancel", buildReply(reply(4, 0, {}, {{182, "HT0004"}}))},
        {"order", buildReply(reply(0x102, 0, {}, {{317, "HT0258"}, {333, "accepted"}}))},
        {"server-error", buildReply(refused)},
    };
}

LoginKeyReply login()
{
    LoginKeyReply made;
    made.sessionWord = kDemoSessionWord;
    made.iv = kDemoTradeIv;
    made.compress = true;
    made.defaultCommPassword = true;
    return made;
}

std::string keyInfo(const LoginKeyReply& made, const std::string& password = "246135")
{
    return buildKeyInfoReply(made, password, BrokerRsaKey::DemoClientKey(), BrokerRsaKey::DemoServerKey());
}

// XOR with the nonzero 0x5A always changes the byte; at must be inside the string.
std::string flipped(std::string bytes, std::size_t at)
{
    bytes[at] = char(bytes[at] ^ 0x5A);
    return bytes;
}

// Writes value little-endian over two bytes, for example 63 as 0x3F then 0x00; at + 1 must be
// inside the string.
std::string withU16(std::string bytes, std::size_t at, unsigned int value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
    return bytes;
}

// Most error seeds start from plain, one valid decoded reply, and damage one part of it or of its
// wrapping.
std::vector<std::pair<std::string, std::string>> loginAndErrorPackets()
{
    const std::string plain = buildReply(reply(0x605, 0, {}, {{242, "F0001"}}));
    LoginKeyReply fifteen = login();
    fifteen.typeFifteenOnly = true;
    // Signing with the client key where the server key is expected gives the error-signature seed.
    SealKeys wrongSigner = keys();
    wrongSigner.serverKey = &BrokerRsaKey::DemoClientKey();
    return {
        {"login-quick", buildQuickKeyReply(login())},
        {"login-key-info", keyInfo(login())},
        {"error-10-bytes", std::string("\xFD\xFF") + std::string(8, '\0')},
        {"error-no-marker", flipped(plain, 0)},
        {"error-too-large", outerPacket(kDemoSessionWord, 0x5000, raw(20000000u) + Deflate(plain))},
        {"error-corrupt-zlib", outerPacket(kDemoSessionWord, 0x5000, raw(321u) + "not a zlib stream")},
        {"error-other-compression", outerPacket(kDemoSessionWord, 0x6000, plain)},
        {"error-outer-digest", flipped(sealReply(plain, SealMode::OuterClear, keys()), 30)},
        {"error-key-block-63", withU16(keyInfo(login()), 317, 63)},
        {"error-key-block-129", withU16(keyInfo(login()), 317, 129)},
        {"error-key-info-digest", flipped(keyInfo(login()), 300)},
        {"error-comm-password", keyInfo(login(), "not the password")},
        {"error-quick-digest", flipped(buildQuickKeyReply(login()), 200)},
        {"error-quick-short", buildQuickKeyReply(login()).substr(0, 320)},
        {"error-no-server-key", buildReply(reply(0x200))},
        {"error-signature", sealReply(plain, SealMode::Signed, wrongSigner)},
        {"error-type-15-only", buildQuickKeyReply(fifteen)},
        {"error-not-whole-blocks", sealReply(plain, SealMode::Signed, keys()) + "abc"},
        {"error-short-stock", buildReply(reply(0x401)).substr(0, 400)},
        {"error-data-beyond", withU16(buildReply(reply(0x601, 0, "abc")), 317, 9)},
    };
}

// Each file is named "seed-" plus the name; returns false if opening or writing the file failed.
bool write(const std::string& folder, const std::string& name, const std::string& bytes)
{
    std::ofstream out(folder + "/seed-" + name, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}
}

int main(int argc, char** argv)
{
    // Exits with 2 on wrong usage, before anything is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: trade_reply_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Combining with &= still tries every seed after a failure, and any failure makes the exit
    // code 1.
    bool written = true;
    for (const auto& [name, decoded] : decodedReplies()) {
        written &= write(folder, name, decoded);
        // Each decoded reply becomes three seeds: as it is, sealed in Outer mode with the suffix
        // "-quick", and sealed in Signed mode with "-signed".
        written &= write(folder, name + "-quick", sealReply(decoded, SealMode::Outer, keys()));
        written &= write(folder, name + "-signed", sealReply(decoded, SealMode::Signed, keys()));
    }
    // decodedReplies() is rebuilt here; index 7 is push-text-and-table and index 9 is push-text.
    written &= write(folder, "push-compressed", sealReply(decodedReplies()[7].second, SealMode::OuterCompressed, keys()));
    written &= write(folder, "push-clear", sealReply(decodedReplies()[9].second, SealMode::Clear, keys()));
    for (const auto& [name, packet] : loginAndErrorPackets()) written &= write(folder, name, packet);
    return written ? 0 : 1;
}

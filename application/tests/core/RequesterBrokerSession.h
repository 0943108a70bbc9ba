#pragma once

#include "BrokerSessionFixture.h"
#include "WaitFor.h"
#include "support/FakeBrokerServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A window requester's session: the demo broker's first account logged in at the fake broker,
// and the packets the broker logs for what the requester sends.
struct RequesterBrokerSession : BrokerSessionFixture
{
    using Fields = std::map<std::string, std::string>;

    RequesterBrokerSession()
    {
        EXPECT_TRUE(logIn(demo));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return account->isUserLogin(); }));
    }

    // The first packet of the type the broker logs after what `send` sends; none when `send`
    // sent nothing or no such packet came.
    std::optional<testsupport::BrokerPacket> sent(unsigned short type, const std::function<bool()>& send) const
    {
        const std::size_t before = server.Packets().size();
        if (!send())
            return std::nullopt;
        std::optional<testsupport::BrokerPacket> found;
        testsupport::WaitUntil([&] {
            const std::vector<testsupport::BrokerPacket> packets = server.Packets();
            for (std::size_t i = before; i < packets.size() && !found; ++i) {
                if (packets[i].type == type)
                    found = packets[i];
            }
            return found.has_value();
        });
        return found;
    }

    // Each expected key with its value as the broker reads it (head or line), the absent ones
    // missing.
    static void expectFields(const testsupport::BrokerPacket& packet, const Fields& expected,
                             const std::vector<std::string>& absent = {})
    {
        for (const auto& [key, value] : expected) {
            const auto field = packet.request.find(key);
            if (field == packet.request.end())
                ADD_FAILURE() << "no " << key;
            else
                EXPECT_EQ(field->second, value) << key;
        }
        for (const std::string& key : absent)
            EXPECT_EQ(packet.request.count(key), 0u) << key;
    }

    const testsupport::BrokerAccount demo = testsupport::FakeBrokerBook::DemoBook().Accounts().front();
};

/*
 * Checks that AddQsModel rebuilds its broker and server arrays from reply maps.
 * setBrokerItemDataSource and setServerItemDataSource turn the "item" list of such a map into an
 * array, keeping reply order. getBrokerItemWithQsid then finds a broker entry by its two ids. Each
 * test builds the model with a text lookup that always returns empty text.
 */
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsModel.h"

#include "QStringPrinting.h"

#include <QVariantList>

#include <gtest/gtest.h>

namespace {

AddQsModel modelWithoutStrings()
{
    // The model takes two callbacks: one maps a QString key to text, here always empty, and the
    // other returns the fixed text "65537".
    return AddQsModel({[](const QString&) { return QString(""); }, [] { return QStringLiteral("65537"); }});
}

QVariantMap brokerReply(const QVariantList& items)
{
    // Wraps the items in the shape the broker setter reads: an "item" list beside a "ret" list
    // holding one map with an empty "msg".
    return {{"item", items}, {"ret", QVariantList{QVariantMap{{"msg", ""}}}}};
}

} // namespace

TEST(AddQsModel, BrokerItemsComeInReplyOrderAndAreFoundByBothIds)
{
    AddQsModel model = modelWithoutStrings();
    model.setBrokerItemDataSource(brokerReply({QVariantMap{{"qsid", "1"}, {"yybrid", "23"}, {"qs_name", "A"}},
                                               QVariantMap{{"qsid", "12"}, {"yybrid", "3"}, {"qs_name", "B"}},
                                               QVariantMap{{"qsid", "12"}, {"yybrid", "NULL"}, {"qs_name", "C"}},
                                               QVariantMap{{"qsid", "12"}, {"yybrid", "3"}, {"qs_name", "D"}}}));
    ASSERT_EQ(model.brokerArray().size(), 4);
    EXPECT_EQ(model.brokerArray().front().brokerName(), QString("A"));

    // Two entries carry qsid 12 with yybrid 3, and the lookup returns the earlier one in reply
    // order, B, not D.
    const AddQsBrokerItemModel* found = model.getBrokerItemWithQsid("12", "3");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->brokerName(), QString("B")) << "the first of the pair";
    ASSERT_NE(model.getBrokerItemWithQsid("12", ""), nullptr) << "a NULL yybrid is found with empty text";
    EXPECT_EQ(model.getBrokerItemWithQsid("12", "")->brokerName(), QString("C"));
    // Ids are compared whole: qsid 1 with yybrid 2 does not match the entry 1/23, and qsid 123
    // matches neither 1 nor 12.
    EXPECT_EQ(model.getBrokerItemWithQsid("1", "2"), nullptr);
    EXPECT_EQ(model.getBrokerItemWithQsid("123", ""), nullptr);
}

TEST(AddQsModel, EveryReplyRebuildsItsListAndOnlyDictionariesCount)
{
    AddQsModel model = modelWithoutStrings();
    model.setBrokerItemDataSource(brokerReply({QVariantMap{{"qsid", "1"}}}));
    model.setServerItemDataSource(QVariantMap{{"item", QVariantList{QVariantMap{{"wt_name", "s1"}}, QVariantMap{{"wt_name", "s2"}}}}});
    ASSERT_EQ(model.serverArray().size(), 2);
    EXPECT_EQ(model.serverArray().back().wt_name(), QString("s2"));

    // A bare list is not a reply map and a null QVariant is neither, so both calls leave the
    // earlier arrays untouched, as the next two expectations check.
    model.setBrokerItemDataSource(QVariantList{QVariantMap{{"qsid", "2"}}});
    model.setServerItemDataSource(QVariant());
    EXPECT_EQ(model.brokerArray().size(), 1) << "a list is no reply dictionary";
    EXPECT_EQ(model.serverArray().size(), 2);

    model.setBrokerItemDataSource(brokerReply({}));
    EXPECT_TRUE(model.brokerArray().isEmpty());
    EXPECT_EQ(model.getBrokerItemWithQsid("", ""), nullptr) << "an empty list finds nothing";
    model.setServerItemDataSource(QVariantMap{{"ret", QVariantList{}}});
    EXPECT_TRUE(model.serverArray().isEmpty()) << "no \"item\": an empty list";

    // resetAllData empties the broker array even right after a fresh reply has filled it.
    model.setBrokerItemDataSource(brokerReply({QVariantMap{{"qsid", "1"}}}));
    model.resetAllData();
    EXPECT_TRUE(model.brokerArray().isEmpty());
}

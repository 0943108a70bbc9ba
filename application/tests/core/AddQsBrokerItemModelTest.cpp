/*
 * Tests the broker list item built from a reply's attribute map, with the string-table lookup and
 * the connect mode injected as functions. itemOf supplies both, with an empty table and mode 65537
 * by default, so each case controls every input. The cases cover the display name, the normalising
 * of the ids and the version, the naming of auth and account type codes through table entries, and
 * the joined value that brings them together.
 */
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsBrokerItemModel.h"

#include "QStringPrinting.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

using StringTable = QMap<QString, QString>;

// A broker item over a string table and a connect mode of the test's own.
AddQsBrokerItemModel itemOf(const QVariantMap& attributes, const StringTable& table = StringTable(),
                            const QString& connectMode = QStringLiteral("65537"))
{
    // A key absent from the table looks up as empty text, which is what an empty table gives every
    // key.
    AddQsBrokerItemModel item(
        {[table](const QString& key) { return table.value(key, QString("")); }, [connectMode] { return connectMode; }});
    item.setDataSource(attributes);
    return item;
}

} // namespace

TEST(AddQsBrokerItemModel, TheDisplayNameIncludesTheBranchOnlyUnderAuthmodeZero)
{
    struct Case
    {
        QVariantMap attributes;
        QString brokerName;
    };
    // Only authmode 0 joins qs_name and yyb_name with a dash; any other authmode, or none, keeps
    // qs_name alone.
    const Case cases[] = {
        {{{"authmode", "0"}, {"qs_name", "X"}, {"yyb_name", "Y"}}, "X-Y"},
        {{{"authmode", "1"}, {"qs_name", "X"}, {"yyb_name", "Y"}}, "X"},
        {{{"qs_name", "X"}, {"yyb_name", "Y"}}, "X"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(itemOf(test.attributes).brokerName(), test.brokerName);
    EXPECT_TRUE(itemOf({{"authmode", "1"}, {"yyb_name", "Y"}}).brokerName().isNull()) << "no qs_name, no name";
}

TEST(AddQsBrokerItemModel, IdsAndVersionAreNormalisedTheOtherFieldsKeptAsTheyCame)
{
    // NULL, NUL and empty text become empty but non-null strings for the ids and the version, a
    // missing wt_version included, while yyb_name and zjzh keep the markers as they came.
    const AddQsBrokerItemModel item = itemOf({{"qsid", "NULL"},
                                              {"yybrid", "NUL"},
                                              {"yybid", ""},
                                              {"yyb_name", "NULL"},
                                              {"zjzh", "NUL"},
                                              {"yyb_area", "SH"},
                                              {"config_url", "http://x"}});
    for (const QString& field : {item.qsid(), item.yybrid(), item.yybid(), item.wt_version()}) {
        EXPECT_TRUE(field.isEmpty());
        EXPECT_FALSE(field.isNull());
    }
    EXPECT_EQ(item.yyb_name(), QString("NULL"));
    EXPECT_EQ(item.zjzh(), QString("NUL"));
    EXPECT_EQ(item.yyb_area(), QString("SH"));
    EXPECT_EQ(item.config_url(), QString("http://x"));
    // A missing ordinary field stays a null string, unlike the ids.
    EXPECT_TRUE(item.yybfunc().isNull()) << "missing";
}

TEST(AddQsBrokerItemModel, AuthTypesAreNamedThroughTheStringTable)
{
    // The table entry pairs codes with names as code-name separated by bars; 3-C-D has three
    // parts.
    const StringTable table{{"WT_LOGIN_AUTH_TYPE", "1-A|2-B|3-C-D"}};
    struct Case
    {
        QString codes;
        QString names;
    };
    // First case traced: 1 and 2 give A and B, 9 has no entry and is dropped, 5HT gives HT, and
    // each kept name ends with a bar.
    const Case cases[] = {
        {"1|2|9|5HT", "A|B|HT|"},
        {"9|3", ""},  // no name, no HT; a pair of three parts names nothing
        {"HT", "HT|"},
        {"NULL", ""},
        {"", ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(itemOf({{"auth_type", test.codes}}, table).auth_type(), test.names) << test.codes.toStdString();
    // With no table entry, only the HT code still yields a name.
    EXPECT_EQ(itemOf({{"auth_type", "1|5HT"}}).auth_type(), QString("HT|")) << "an empty table names nothing";
}

TEST(AddQsBrokerItemModel, AccountTypesKeepPartsWithAKnownPrefix)
{
    // The front entry lists the known prefixes; AB2 reads as prefix AB with rest 2, not as A with
    // rest B2.
    const StringTable table{{"WT_LOGIN_ACCOUNT_TYPE_FRONT", "AB"}, {"WT_LOGIN_ACCOUNT_TYPE", "A-one|AB-two"}};
    struct Case
    {
        QString types;
        QString kept;
    };
    // Each kept part becomes prefix, dash, rest and a closing bar; C3 has no known prefix and is
    // dropped.
    const Case cases[] = {
        {"|A1|AB2|C3", "A-1|AB-2|"},
        {"xA1|NULL||BA2|A", "A-1|"},  // BA is no known type; a bare prefix has no rest
        {"|", ""},
        {"NUL", ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(itemOf({{"account_type", test.types}}, table).account_type(), test.kept) << test.types.toStdString();

    const AddQsBrokerItemModel item = itemOf({}, table);
    // splitStr takes the prefixes and the separator directly; an empty prefix list or a NULL
    // separator gives nothing.
    EXPECT_EQ(item.splitStr("A1;AB2", "AB", ";"), QString("A-1|AB-2|")) << "split at the separator, ended by \"|\"";
    EXPECT_EQ(item.splitStr("A1", "", "|"), QString(""));
    EXPECT_EQ(item.splitStr("A1", "AB", "NULL"), QString(""));
}

TEST(AddQsBrokerItemModel, TheBrokerValueJoinsTheSixItemsTheConnectModeAndTheName)
{
    const StringTable table{{"WT_LOGIN_AUTH_TYPE", "1-A"},
                            {"WT_LOGIN_ACCOUNT_TYPE_FRONT", "A"},
                            {"WT_LOGIN_ACCOUNT_TYPE", "A-fund"}};
    const QVariantMap attributes{{"qsid", "66"},      {"yybrid", "1"},        {"yybid", "2"},
                                 {"wt_version", "3"}, {"auth_type", "1"},     {"account_type", "|A1"},
                                 {"authmode", "0"},   {"qs_name", "X"},       {"yyb_name", "Y"}};
    const AddQsBrokerItemModel item = itemOf(attributes, table, "65537");
    EXPECT_EQ(item.auth_type(), QString("A|"));
    EXPECT_EQ(item.account_type(), QString("A-1|"));
    // Six underscore-joined items (qsid, yybrid, yybid, version, auth names, account names), then
    // a comma, the connect mode, a comma and the display name.
    EXPECT_EQ(item.getBrokerValue(), QString("66_1_2_3_A|_A-1|,65537,X-Y"));

    QVariantMap unnamedCodes = attributes;
    unnamedCodes["auth_type"] = "9";
    // The underscores still hold the empty item's place, and the connect mode comes from the
    // injected function.
    EXPECT_EQ(itemOf(unnamedCodes, table, "131073").getBrokerValue(), QString("66_1_2_3__A-1|,131073,X-Y"))
        << "no code qualifies: an empty fifth item";
}

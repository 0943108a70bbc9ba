/*
 * Tests how KLineSettingManager loads, checks, copies and saves the moving-average settings file
 * inside a temporary documents folder. An entity holds four shared groups: the current price and
 * volume settings and their defaults. Each group keeps parallel lists of periods, flags, widths
 * and colours, with 8 lines for price and 5 for volume. A missing or undecodable file gives the
 * built-in defaults. A group of the wrong shape or range is replaced by deep-copied defaults. A
 * save goes through a rename and reads back in a fresh manager.
 */
#include "Public/KLineSettingManager.h"

#include "Platform/AppPaths.h"
#include "Platform/KeyedArchive.h"
#include "Platform/PropertyList.h"
#include "Public/KLineSettingEntity.h"
#include "TemporaryDocuments.h"
#include "FileBytes.h"
#include "FreshProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

#include <unistd.h>

namespace {

// Resolved on each call, so the name follows whichever TemporaryDocuments folder is alive at the
// time.
QString settingsFile()
{
    return KLineSettingManager::defaultFileName();
}

void expectBuiltInDefaults(const KLineSettingEntity& entity)
{
    // The price group has 8 lines: the first five have periods 5, 10, 20, 30 and 60 with flag 1,
    // and the last three have period 1 with flag 0.
    const KLineMASettings& price = *entity.kLineOHLCMASettingMDic();
    EXPECT_EQ(price.paramValues, (QList<int>{5, 10, 20, 30, 60, 1, 1, 1}));
    EXPECT_EQ(price.indexLine, (QList<int>{1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(price.borderSize, (QList<int>{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(price.colorWell, (QList<QColor>{QColor(255, 179, 0), QColor(0, 150, 255), QColor(255, 0, 186),
                                              QColor(0, 206, 230), QColor(252, 95, 0), QColor(68, 169, 80),
                                              QColor(233, 51, 51), QColor(30, 50, 65)}));
    const KLineMASettings& volume = *entity.kLineVOLMASettingMDic();
    EXPECT_EQ(volume.paramValues, (QList<int>{5, 10, 1, 1, 1}));
    EXPECT_EQ(volume.indexLine, (QList<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(volume.borderSize, (QList<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(volume.colorWell, (QList<QColor>{QColor(255, 179, 0), QColor(0, 150, 255), QColor(255, 0, 186),
                                               QColor(0, 206, 230), QColor(252, 95, 0)}));
    // The current groups are checked against spelled-out values rather than against
    // builtInPriceDefaults, so a change to the built-ins also fails this helper.
    EXPECT_EQ(*entity.kLineOHLCMADefaultSettingDic(), KLineSettingEntity::builtInPriceDefaults());
    EXPECT_EQ(*entity.kLineVOLMADefaultSettingDic(), KLineSettingEntity::builtInVolumeDefaults());
}

// Gives distinct, in-range values: periods base to base+count-1, flags alternating 0 and 1, widths
// cycling 1 to 3, and colour i with alpha 100+i. For example, lines(8, 11) has periods 11 to 18
// and colour 3 with alpha 103.
KLineMASettings lines(int count, int base)
{
    KLineMASettings settings;
    for (int i = 0; i < count; ++i) {
        settings.paramValues.append(base + i);
        settings.indexLine.append(i % 2);
        settings.borderSize.append(1 + i % 3);
        settings.colorWell.append(QColor(base, i * 10, 200, 100 + i));
    }
    return settings;
}

// A settings file as the program writes it, from the four archived dictionaries.
void writeSettings(const QString& path, const QVariantMap& entity)
{
    // KLineSettingKey2 is the key the manager reads the entity from. The cases below show that
    // another key, or a value that is not a dictionary, leaves the file undecodable.
    KeyedArchive archive;
    archive.encode(QStringLiteral("KLineSettingKey2"), entity);
    ASSERT_TRUE(archive.write(path));
}

QVariantMap archivedEntity(const KLineMASettings& price, const KLineMASettings& priceDefault,
                           const KLineMASettings& volume, const KLineMASettings& volumeDefault)
{
    // Price groups are archived with an empty prefix and volume groups with "VOL", which gives key
    // names such as MAparamValues and VOLMAColorWell.
    return {
        {QStringLiteral("KLine_OHLCMA_SETTING_KEY"), price.archived(QString())},
        {QStringLiteral("KLine_OHLCMA_DEFAULT_SETTING_KEY"), priceDefault.archived(QString())},
        {QStringLiteral("KLine_VOLMA_SETTING_KEY"), volume.archived(QStringLiteral("VOL"))},
        {QStringLiteral("KLine_VOLMA_DEFAULT_SETTING_KEY"), volumeDefault.archived(QStringLiteral("VOL"))},
    };
}

} // namespace

TEST(KLineSettingManager, FirstRunGivesTheBuiltInDefaultsAndWritesNothing)
{
    TemporaryDocuments docs;
    // The default name is docs.path() with KLineSetting2 appended directly, with no separator
    // added.
    EXPECT_EQ(settingsFile(), docs.path() + QStringLiteral("KLineSetting2"));
    KLineSettingManager manager(settingsFile());
    EXPECT_EQ(manager.kLineSettingFileName(), settingsFile());

    // The first read builds the entity and caches it: the second call below returns the same
    // pointer, and reading alone writes no file.
    const auto entity = manager.getKLineSettingEntity();
    ASSERT_TRUE(entity);
    expectBuiltInDefaults(*entity);
    EXPECT_EQ(manager.getKLineSettingEntity(), entity);
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST(KLineSettingManager, CurrentSettingsAreDeepCopiesOfTheDefaults)
{
    TemporaryDocuments docs;
    KLineSettingManager manager(settingsFile());
    const auto entity = manager.getKLineSettingEntity();
    // Editing the current groups leaves the default groups unchanged, so the current ones are
    // separate copies. The edit persists in the cached entity.
    entity->kLineOHLCMASettingMDic()->paramValues[0] = 7;
    entity->kLineVOLMASettingMDic()->colorWell[1] = QColor(1, 2, 3);
    EXPECT_EQ(entity->kLineOHLCMADefaultSettingDic()->paramValues[0], 5);
    EXPECT_EQ(entity->kLineVOLMADefaultSettingDic()->colorWell[1], QColor(0, 150, 255));
    EXPECT_EQ(manager.getKLineSettingEntity()->kLineOHLCMASettingMDic()->paramValues[0], 7);
}

TEST(KLineSettingManager, EmptyCurrentSettingsAreRefilledFromTheDefaultsStoredInTheFile)
{
    TemporaryDocuments docs;
    const KLineMASettings storedPriceDefaults = lines(8, 40);
    const KLineMASettings storedVolume = lines(5, 70);
    // The stored current price group is empty, so it is refilled from the stored price defaults,
    // lines(8, 40), rather than the built-ins. The other groups load as stored.
    writeSettings(settingsFile(),
                  archivedEntity(KLineMASettings(), storedPriceDefaults, storedVolume, lines(5, 90)));

    KLineSettingManager manager(settingsFile());
    const auto entity = manager.getKLineSettingEntity();

    EXPECT_EQ(*entity->kLineOHLCMASettingMDic(), storedPriceDefaults);
    EXPECT_NE(*entity->kLineOHLCMASettingMDic(), KLineSettingEntity::builtInPriceDefaults());
    // Pointer inequality shows that the refill is a copy, not the default group's own object.
    EXPECT_NE(entity->kLineOHLCMASettingMDic(), entity->kLineOHLCMADefaultSettingDic());
    EXPECT_EQ(*entity->kLineVOLMASettingMDic(), storedVolume);
    EXPECT_EQ(*entity->kLineVOLMADefaultSettingDic(), lines(5, 90));
}

TEST(KLineSettingManager, ACopySharesItsDictionaries)
{
    TemporaryDocuments docs;
    KLineSettingManager manager(settingsFile());
    const auto source = manager.getKLineSettingEntity();
    // Copying an entity copies its shared pointers, so edits through either copy reach the same
    // groups.
    KLineSettingEntity copy = *source;
    copy.kLineOHLCMASettingMDic()->paramValues[2] = 99;
    copy.kLineVOLMADefaultSettingDic()->indexLine[4] = 1;
    EXPECT_EQ(source->kLineOHLCMASettingMDic()->paramValues[2], 99);
    EXPECT_EQ(source->kLineVOLMADefaultSettingDic()->indexLine[4], 1);

    // Setting a null group leaves an empty group rather than a null pointer, and only in the copy;
    // the source keeps its own group.
    copy.setKLineOHLCMASettingMDic(nullptr);
    ASSERT_TRUE(copy.kLineOHLCMASettingMDic());
    EXPECT_TRUE(copy.kLineOHLCMASettingMDic()->isEmpty());
    EXPECT_FALSE(source->kLineOHLCMASettingMDic()->isEmpty());
}

TEST(KLineSettingManager, SavingNoEntityChangesNothing)
{
    TemporaryDocuments docs;
    KLineSettingManager manager(settingsFile());
    const auto entity = manager.getKLineSettingEntity();
    // A null entity is ignored: no file is written and the cached entity stays in place.
    manager.saveKLineSettingEntityWithArchiver(nullptr);
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_EQ(manager.getKLineSettingEntity(), entity);
}

TEST(KLineSettingManager, SaveKeepsTheEntityAndAFreshManagerReadsEverySettingBack)
{
    TemporaryDocuments docs;
    KLineSettingManager manager(settingsFile());
    // The volume default group is never set, and after the round trip it reads back as the
    // built-in volume defaults.
    auto saved = std::make_shared<KLineSettingEntity>();
    saved->setKLineOHLCMASettingMDic(std::make_shared<KLineMASettings>(lines(8, 11)));
    saved->setKLineOHLCMADefaultSettingDic(std::make_shared<KLineMASettings>(lines(8, 31)));
    saved->setKLineVOLMASettingMDic(std::make_shared<KLineMASettings>(lines(5, 51)));

    manager.saveKLineSettingEntityWithArchiver(saved);
    // Saving makes the saved entity the cached one.
    EXPECT_EQ(manager.getKLineSettingEntity(), saved);
    ASSERT_TRUE(QFile::exists(settingsFile()));

    KLineSettingManager fresh(settingsFile());
    const auto read = fresh.getKLineSettingEntity();
    EXPECT_EQ(*read->kLineOHLCMASettingMDic(), lines(8, 11));
    EXPECT_EQ(*read->kLineOHLCMADefaultSettingDic(), lines(8, 31));
    EXPECT_EQ(*read->kLineVOLMASettingMDic(), lines(5, 51));
    EXPECT_EQ(*read->kLineVOLMADefaultSettingDic(), KLineSettingEntity::builtInVolumeDefaults());
    // Colour alpha survives the file: colour 3 of lines(8, 11) has alpha 100+3.
    EXPECT_EQ(read->kLineOHLCMASettingMDic()->colorWell[3].alpha(), 103);
}

TEST(KLineSettingManager, AFileThatCannotBeDecodedGivesTheBuiltInDefaults)
{
    const KLineMASettings price = lines(8, 40);
    const KLineMASettings volume = lines(5, 70);
    QVariantMap wrongElement = archivedEntity(price, price, volume, volume);
    QVariantMap volumeDictionary = volume.archived(QStringLiteral("VOL"));
    // Integers stand where colours belong, so the element type is wrong.
    volumeDictionary.insert(QStringLiteral("VOLMAColorWell"), QVariantList{1, 2, 3, 4, 5});
    wrongElement.insert(QStringLiteral("KLine_VOLMA_SETTING_KEY"), volumeDictionary);
    QVariantMap hugePeriod = archivedEntity(price, price, volume, volume);
    QVariantMap priceDictionary = price.archived(QString());
    // A period of 2^40 does not fit in 32 bits. The whole file then counts as undecodable, and all
    // four groups fall back rather than only this one.
    priceDictionary.insert(QStringLiteral("MAparamValues"), QVariantList{1, 2, 3, 4, 5, 6, 7, qint64(1) << 40});
    hugePeriod.insert(QStringLiteral("KLine_OHLCMA_SETTING_KEY"), priceDictionary);
    QVariantMap missingKey = archivedEntity(price, price, volume, volume);
    missingKey.remove(QStringLiteral("KLine_VOLMA_DEFAULT_SETTING_KEY"));
    QVariantMap priceKeysInVolume = archivedEntity(price, price, volume, volume);
    // The volume group is archived without the VOL prefix, so the keys the volume group is read
    // from are missing.
    priceKeysInVolume.insert(QStringLiteral("KLine_VOLMA_SETTING_KEY"), volume.archived(QString()));

    struct Case
    {
        const char* name;
        std::function<void(const QString&)> write;
    };
    // bytes and entity each turn data into a writer for whatever path the case's own folder gives.
    const auto bytes = [](QByteArray data) { return [data](const QString& path) { writeBytes(path, data); }; };
    const auto entity = [](QVariantMap map) { return [map](const QString& path) { writeSettings(path, map); }; };
    const Case cases[] = {
        {"Garbage", bytes(QByteArray("\x89PNG\r\n", 6))},
        {"Empty", bytes(QByteArray())},
        {"ForeignPropertyList", [](const QString& path) {
             // A plain property list with the right key is still refused, because it is not a
             // keyed archive.
             PropertyList::write(QVariantMap{{QStringLiteral("KLineSettingKey2"), QVariantMap{}}}, path);
         }},
        {"NoEntity", [](const QString& path) {
             KeyedArchive archive;
             archive.encode(QStringLiteral("other"), 1);
             archive.write(path);
         }},
        {"EmptyEntity", entity({})},
        {"EntityNotADictionary", [](const QString& path) {
             KeyedArchive archive;
             archive.encode(QStringLiteral("KLineSettingKey2"), QStringLiteral("entity"));
             archive.write(path);
         }},
        {"WrongElement", entity(wrongElement)},
        {"PeriodBeyond32Bits", entity(hugePeriod)},
        {"MissingDictionary", entity(missingKey)},
        {"PriceKeysInTheVolumeDictionary", entity(priceKeysInVolume)},
    };
    // Each case gets a fresh documents folder, so no file carries over between cases. Every case
    // must yield all four built-in groups.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDocuments docs;
        c.write(settingsFile());
        ASSERT_TRUE(QFile::exists(settingsFile()));
        KLineSettingManager manager(settingsFile());
        expectBuiltInDefaults(*manager.getKLineSettingEntity());
    }
}

// Unlike an undecodable file, a decodable file with one group of wrong length or range replaces
// only that group. Price periods of 0 and 366, widths of 0 and 10, a volume width of 9, a volume
// period of 201, a flag of 2 and eight volume lines are all refused.
TEST(KLineSettingManager, AGroupThatDoesNotFitItsKindIsReplacedByItsDefaults)
{
    struct Groups
    {
        KLineMASettings price = lines(8, 11);
        KLineMASettings priceDefault = lines(8, 40);
        KLineMASettings volume = lines(5, 51);
        KLineMASettings volumeDefault = lines(5, 90);
    };
    struct Case
    {
        const char* name;
        std::function<void(Groups&)> spoil;
        // What the stored groups read as afterwards.
        std::function<void(Groups&)> replace;
    };
    // A bad current group is replaced by its stored defaults when those pass the check. A bad
    // default group is replaced by the built-ins, and so is a current group whose defaults are bad
    // too.
    const auto priceFromDefaults = [](Groups& g) { g.price = g.priceDefault; };
    const auto volumeFromDefaults = [](Groups& g) { g.volume = g.volumeDefault; };
    const Case cases[] = {
        {"SevenPricePeriods", [](Groups& g) { g.price.paramValues.removeLast(); }, priceFromDefaults},
        {"NinePriceWidths", [](Groups& g) { g.price.borderSize.append(1); }, priceFromDefaults},
        {"NoPriceColours", [](Groups& g) { g.price.colorWell.clear(); }, priceFromDefaults},
        {"PricePeriodZero", [](Groups& g) { g.price.paramValues[0] = 0; }, priceFromDefaults},
        {"PricePeriod366", [](Groups& g) { g.price.paramValues[7] = 366; }, priceFromDefaults},
        {"PriceWidthZero", [](Groups& g) { g.price.borderSize[3] = 0; }, priceFromDefaults},
        {"PriceWidth10", [](Groups& g) { g.price.borderSize[3] = 10; }, priceFromDefaults},
        {"PriceFlag2", [](Groups& g) { g.price.indexLine[1] = 2; }, priceFromDefaults},
        {"VolumePeriod201", [](Groups& g) { g.volume.paramValues[4] = 201; }, volumeFromDefaults},
        {"VolumeWidth9", [](Groups& g) { g.volume.borderSize[0] = 9; }, volumeFromDefaults},
        {"EightVolumeLines", [](Groups& g) { g.volume = lines(8, 51); }, volumeFromDefaults},
        {"ShortPriceDefaults", [](Groups& g) { g.priceDefault.indexLine.removeLast(); },
         [](Groups& g) { g.priceDefault = KLineSettingEntity::builtInPriceDefaults(); }},
        {"EmptyVolumeDefaults", [](Groups& g) { g.volumeDefault = KLineMASettings(); },
         [](Groups& g) { g.volumeDefault = KLineSettingEntity::builtInVolumeDefaults(); }},
        {"BadPriceGroupAndDefaults",
         [](Groups& g) {
             g.price.paramValues[0] = -1;
             g.priceDefault.paramValues[0] = 400;
         },
         [](Groups& g) { g.price = g.priceDefault = KLineSettingEntity::builtInPriceDefaults(); }},
    };
    // Each case writes the spoilt groups, then expects the unspoilt groups with only the case's
    // replacements applied.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDocuments docs;
        Groups stored;
        c.spoil(stored);
        writeSettings(settingsFile(),
                      archivedEntity(stored.price, stored.priceDefault, stored.volume, stored.volumeDefault));
        Groups expected;
        c.replace(expected);

        KLineSettingManager manager(settingsFile());
        const auto entity = manager.getKLineSettingEntity();
        EXPECT_EQ(*entity->kLineOHLCMASettingMDic(), expected.price);
        EXPECT_EQ(*entity->kLineOHLCMADefaultSettingDic(), expected.priceDefault);
        EXPECT_EQ(*entity->kLineVOLMASettingMDic(), expected.volume);
        EXPECT_EQ(*entity->kLineVOLMADefaultSettingDic(), expected.volumeDefault);
        // A deep copy: editing the replacement leaves the defaults alone.
        entity->kLineOHLCMASettingMDic()->paramValues[0] = 3;
        // The replacement's first period stays unchanged in the defaults, so the replacement is a
        // deep copy.
        EXPECT_EQ(entity->kLineOHLCMADefaultSettingDic()->paramValues[0], expected.priceDefault.paramValues[0]);
    }
}

// The checks run on every read, not only on loading: groups damaged through the cached entity come
// back as built-in defaults the next time they are read.
TEST(KLineSettingManager, SettingsSpoiltInMemoryAreReplacedWhenNextRead)
{
    TemporaryDocuments docs;
    KLineSettingManager manager(settingsFile());
    const auto entity = manager.getKLineSettingEntity();
    // Removing one width leaves the volume group with four widths against five lines, a shape the
    // check refuses.
    entity->kLineVOLMASettingMDic()->borderSize.removeLast();
    entity->kLineOHLCMASettingMDic()->paramValues[2] = 366;
    EXPECT_EQ(*manager.getKLineSettingEntity()->kLineVOLMASettingMDic(), KLineSettingEntity::builtInVolumeDefaults());
    EXPECT_EQ(*manager.getKLineSettingEntity()->kLineOHLCMASettingMDic(), KLineSettingEntity::builtInPriceDefaults());
}

TEST(KLineSettingManager, SaveReplacesTheFileThroughARename)
{
    TemporaryDocuments docs;
    const QString link = docs.filePath(QStringLiteral("old"));
    KLineSettingManager manager(settingsFile());
    manager.saveKLineSettingEntityWithArchiver(manager.getKLineSettingEntity());
    const QByteArray before = readBytes(settingsFile());
    ASSERT_FALSE(before.isEmpty());
    // A hard link keeps the first file's bytes reachable under a second name.
    ASSERT_EQ(::link(QFile::encodeName(settingsFile()).constData(), QFile::encodeName(link).constData()), 0);

    manager.getKLineSettingEntity()->kLineOHLCMASettingMDic()->paramValues[0] = 8;
    manager.saveKLineSettingEntityWithArchiver(manager.getKLineSettingEntity());

    // The link still holds the old bytes, so the second save wrote a new file and renamed it over
    // the name rather than rewriting the old file in place.
    EXPECT_EQ(readBytes(link), before);
    EXPECT_EQ(KLineSettingManager(settingsFile()).getKLineSettingEntity()->kLineOHLCMASettingMDic()->paramValues[0], 8);
    // The settings file sits in the folder's parent as DocumentsKLineSetting2. Listing that
    // parent's files, hidden ones included, shows only it, so the save left no temporary file
    // behind.
    EXPECT_EQ(QDir(docs.path() + QStringLiteral("/..")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("DocumentsKLineSetting2")});
}

TEST(KLineSettingManager, SharedInstanceUsesTheDocumentsFolderFile)
{
    // The shared instance reads the documents folder once, when first used.
    if (!FreshProcess::runsHere())
        return;
    TemporaryDocuments docs;
    // Both calls return one object. Its file is the AppPaths documents path with KLineSetting2,
    // which here lies inside the temporary folder.
    KLineSettingManager& shared = KLineSettingManager::shareInstance();
    EXPECT_EQ(&shared, &KLineSettingManager::shareInstance());
    EXPECT_EQ(shared.kLineSettingFileName(), AppPaths::documentsPathFollowedBy(QStringLiteral("KLineSetting2")));
    expectBuiltInDefaults(*shared.getKLineSettingEntity());
}

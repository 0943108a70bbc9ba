#include "Platform/NotificationCenter.h"

#include "NotificationSpy.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QThread>

#include <thread>

namespace {

const QString Jump = QStringLiteral("JumpToGeGuController");
const QString ReloadText = QStringLiteral("AppReloadDataWhenReConnectedOrServerDidInitNotification");

} // namespace

TEST(NotificationCenter, ObjectArrivesAsPosted)
{
    const QVariantMap listContext{{QStringLiteral("TableID"), 11},
                                  {QStringLiteral("SelectedCode"), QStringLiteral("600000")},
                                  {QStringLiteral("sortorder"), QStringLiteral("D")}};
    const QVariant cases[] = {QVariant(QStringLiteral("isChangeAccount")), QVariant(42), QVariant(3.5),
                              QVariant(listContext), QVariant()};
    NotificationCenter center;
    QObject owner;
    std::vector<Notification> received;
    center.addObserver(&owner, ReloadText, [&](const Notification& notification) { received.push_back(notification); });

    for (const QVariant& object : cases)
        center.post(ReloadText, object);

    ASSERT_EQ(received.size(), std::size(cases));
    for (size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].name, ReloadText);
        EXPECT_EQ(received[i].object, cases[i]) << i;
        EXPECT_EQ(received[i].object.typeId(), cases[i].typeId()) << i;
    }
}

TEST(NotificationCenter, ObserverMayRemoveItselfDuringAPost)
{
    NotificationCenter center;
    QObject a, b, c;
    QString calls;
    center.addObserver(&a, Jump, [&](const Notification&) { calls += 'a'; });
    center.addObserver(&b, Jump, [&](const Notification&) {
        calls += 'b';
        center.removeObserver(&b);
    });
    center.addObserver(&c, Jump, [&](const Notification&) { calls += 'c'; });

    center.post(Jump);
    center.post(Jump);

    EXPECT_EQ(calls, QStringLiteral("abcac"));
    EXPECT_EQ(center.observerCount(Jump), 2);
}

TEST(NotificationCenter, ObserverRemovedByAnotherDuringAPostIsNotCalled)
{
    NotificationCenter center;
    QObject a, b;
    QString calls;
    center.addObserver(&a, Jump, [&](const Notification&) {
        calls += 'a';
        center.removeObserver(&b, Jump);
    });
    center.addObserver(&b, Jump, [&](const Notification&) { calls += 'b'; });

    center.post(Jump);
    center.post(Jump);

    EXPECT_EQ(calls, QStringLiteral("aa"));
}

TEST(NotificationCenter, DestroyedOwnersObserversAreNeverCalled)
{
    NotificationCenter center;
    QObject first;
    auto* gone = new QObject;
    auto* goneDuringPost = new QObject;
    QString calls;
    center.addObserver(&first, Jump, [&](const Notification&) {
        calls += 'f';
        delete goneDuringPost;
        goneDuringPost = nullptr;
    });
    center.addObserver(gone, Jump, [&](const Notification&) { calls += 'g'; });
    center.addObserver(goneDuringPost, Jump, [&](const Notification&) { calls += 'd'; });
    delete gone;

    center.post(Jump);
    center.post(Jump);

    EXPECT_EQ(calls, QStringLiteral("ff"));
    EXPECT_EQ(center.observerCount(Jump), 1);
}

TEST(NotificationCenter, ObserverAddedDuringAPostHearsOnlyLaterPosts)
{
    NotificationCenter center;
    QObject a, b;
    int late = 0;
    center.addObserver(&a, Jump, [&](const Notification&) {
        if (center.observerCount(Jump) == 1)
            center.addObserver(&b, Jump, [&](const Notification&) { ++late; });
    });

    center.post(Jump);
    EXPECT_EQ(late, 0);
    center.post(Jump);
    EXPECT_EQ(late, 1);
}

TEST(NotificationCenter, NamesMatchExactlyAndRemovalByNameKeepsTheOthers)
{
    NotificationCenter center;
    QObject owner;
    QStringList heard;
    for (const QString& name : {Jump, ReloadText})
        center.addObserver(&owner, name, [&](const Notification& notification) { heard << notification.name; });

    center.post(QStringLiteral("jumptogegucontroller"));
    center.post(Jump + QLatin1Char(' '));
    center.removeObserver(&owner, Jump);
    center.post(Jump);
    center.post(ReloadText);

    EXPECT_EQ(heard, QStringList{ReloadText});
}

TEST(NotificationCenter, PostRunsObserversOnThePostingThreadBeforeReturning)
{
    NotificationCenter center;
    QObject owner;
    QThread* observedOn = nullptr;
    center.addObserver(&owner, Jump, [&](const Notification&) { observedOn = QThread::currentThread(); });

    QThread* poster = nullptr;
    bool seenBeforeReturn = false;
    std::thread worker([&] {
        poster = QThread::currentThread();
        center.post(Jump);
        seenBeforeReturn = observedOn == poster;
    });
    worker.join();

    EXPECT_TRUE(seenBeforeReturn);
}

TEST(NotificationSpy, RecordsNamesObjectsAndOrderOfTheWatchedNames)
{
    NotificationCenter center;
    NotificationSpy spy(center, {Jump, ReloadText});

    center.post(ReloadText, QStringLiteral("isChangeAccount"));
    center.post(QStringLiteral("MySelfStocksUpdatedNotification"));
    center.post(Jump, 7);
    center.post(ReloadText);

    EXPECT_EQ(spy.names(), (QStringList{ReloadText, Jump, ReloadText}));
    EXPECT_EQ(spy.count(ReloadText), 2);
    EXPECT_EQ(spy.posts().front().object, QVariant(QStringLiteral("isChangeAccount")));
    EXPECT_EQ(spy.lastObject(Jump), QVariant(7));
    EXPECT_FALSE(spy.lastObject(ReloadText).isValid());

    spy.clear();
    EXPECT_TRUE(spy.posts().empty());
}

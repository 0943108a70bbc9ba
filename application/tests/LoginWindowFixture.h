/*
 * Builds a login window controller over fakes and in-memory stores so tests can open it, type into
 * its fields and inspect what it did. collaborators() hands the controller pointers to the
 * fixture's members. So alerts, timers, opened URLs, exit statuses, main windows and the reload
 * notification can be read back. open() must run before account() or password(), which go through
 * the controller.
 */
#pragma once

#include "FakeAlertPresenter.h"
#include "FakeQuoteLoginService.h"
#include "FakeTimerFactory.h"
#include "Fixtures.h"
#include "MemorySecretStore.h"
#include "NotificationSpy.h"
#include "RecordingMainWindowFactory.h"
#include "TemporaryDocuments.h"

#include "GUI_Layer/WindowController/QVLoginWindowController.h"
#include "Platform/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UrlOpener.h"
#include "Platform/UserDefaults.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Public/UserInfoManager.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

// A login window over fakes: the fake login service, alerts, timers and main-window factory,
// its own notification centre, defaults and user store on temporary folders, a URL capture,
// and the maker's or a broker's customisation.
struct LoginWindowFixture
{
    // The customisation is a fixture file name resolved through fixturePath.
    explicit LoginWindowFixture(const QString& customisation = QStringLiteral("dingzhi-maker.plist"))
        : customInfo(fixturePath(customisation))
    {
    }

    QVLoginWindowController::Collaborators collaborators()
    {
        // The lambda records each exit status the controller asks for in exits instead of ending
        // the test process.
        return {&login,     &defaults, &users,     &customInfo, &alerts,
                &timers,    &center,   &urls,      &endpoints,  &mainWindows,
                [this](int status) { exits.append(status); }, QString(), relaunched};
    }

    QVLoginWindowController& open()
    {
        // Each call replaces any earlier controller, destroying it first.
        controller = std::make_unique<QVLoginWindowController>(collaborators());
        controller->showWindow();
        return *controller;
    }

    void archive(const QString& name, const QString& password, const QString& type)
    {
        UserEntity user;
        user.setUserName(name);
        user.setPassword(password);
        user.setUserInfoDict({{QStringLiteral("accountType"), type}});
        users.saveUserEntityWithArchiver(user);
    }

    // Replaces the field's text by typing, as the user does.
    static void type(QLineEdit* field, const QString& text)
    {
        // Selecting all and deleting before typing makes the field end up holding exactly text,
        // with each key sent as a separate event.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    QLineEdit* account() const { return controller->accountField(); }
    QLineEdit* password() const { return controller->passwordField(); }

    TemporaryDocuments documents;
    QTemporaryDir dir;
    MemorySecretStore secrets;
    UserInfoManager users{&secrets};
    // Declared after dir because it is built from a path inside it, and members are initialised in
    // declaration order.
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.ini"))};
    CustomInfo customInfo;
    FakeQuoteLoginService login;
    FakeAlertPresenter alerts;
    FakeTimerFactory timers;
    NotificationCenter center;
    // Records only the reconnect/reload notification posted on this fixture's own centre.
    NotificationSpy spy{center, {QString(AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification)}};
    QList<QUrl> opened;
    // Opened URLs are captured in opened, and each open reports success.
    UrlOpener urls{[this](const QUrl& url) {
        opened.append(url);
        return true;
    }};
    Endpoints endpoints = Endpoints::load(QString());
    RecordingMainWindowFactory mainWindows;
    QList<int> exits;
    // The window of a program started again by its logout.
    bool relaunched = false;
    // Declared last so it is destroyed first, before the collaborators it points to.
    std::unique_ptr<QVLoginWindowController> controller;
};

// Login requests, the passport service and its replies.
#include "Public/QVLoginManager.h"

#include "Deep_Layer/MacDataService.h"
#include "Middle_Layer/QVServerInitProcessor.h"
#include "Platform/AlertPresenter.h"
#include "Platform/Clock.h"
#include "Platform/Endpoints.h"
#include "Platform/Gb18030Codec.h"
#include "Platform/HttpClient.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ReachabilityMonitor.h"
#include "Platform/SecretStore.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"
#include "Platform/UserDefaults.h"
#include "Platform/WakeSource.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Public/DNSAnalyse.h"
#include "Public/ProjectAndDeviceInfoManager.h"
#include "Public/SelfStock.h"
#include "Public/UserInfoManager.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QXmlStreamReader>

Q_LOGGING_CATEGORY(loginLog, "qovan.quote.login")

namespace {

// Shown before an account change when local self-selected stocks have unsent changes; the alert
// has the one confirm button.
const QString SelfStockAlertText = QStringLiteral("\n您当前帐户还有自选股没同步好，请点击确认，同步后切换。\n");
const QString ConfirmButton = QStringLiteral("确认");
const QString UserIdField = QStringLiteral("userid");
const QString AccountField = QStringLiteral("account");
const QString PasswordField = QStringLiteral("passwd");

// At most one thread, so the tasks queued on it run one at a time in queue order; the destructor
// waits on it.
std::unique_ptr<QThreadPool> serialQueue()
{
    auto pool = std::make_unique<QThreadPool>();
    pool->setMaxThreadCount(1);
    return pool;
}

// Each value goes out fully percent-encoded from its GB18030 bytes, so that no character of a
// value ("&", "=", "%", ...) can end it or add a parameter.
QByteArray queryOf(const QList<std::pair<const char*, QString>>& items)
{
    // For example, {reqtype: verify, qsid: 90} gives reqtype=verify&qsid=90; the keys go in as
    // given, unencoded.
    QByteArrayList pieces;
    for (const auto& [key, value] : items)
        pieces.append(QByteArray(key) + '=' + Gb18030Codec::encode(value).toPercentEncoding());
    return pieces.join('&');
}

} // namespace

// What one passport or registration reply brought.
struct QVLoginManager::ReplyOutcome
{
    // Set when an item carried a signature attribute, even an empty one.
    bool signature = false;
    // Set when a ret element carried a non-empty msg, which was handed to the failure callback.
    bool reported = false;
    // Set when an item carried userid, account and passwd, which starts a new passport request.
    bool registration = false;
};

QVLoginManager::QVLoginManager()
    : QVLoginManager(Collaborators())
{
}

// Each collaborator left null in with falls back to its shared instance. The processor and timer
// use m_dataService, m_timers and m_center, which must be declared before them to be set by then.
QVLoginManager::QVLoginManager(const Collaborators& with)
    : m_dataService(with.dataService ? with.dataService : &MacDataService::sharedInstance())
    , m_addresses(with.addresses ? with.addresses : &DNSAnalyse::sharedInstance())
    , m_http(with.http ? with.http : &HttpClient::sharedInstance())
    , m_endpoints(with.endpoints ? with.endpoints : &Endpoints::sharedInstance())
    , m_customInfo(with.customInfo ? with.customInfo : &CustomInfo::sharedInstance())
    , m_users(with.users ? with.users : &UserInfoManager::shareInstance())
    , m_selfStock(with.selfStock ? with.selfStock : &SelfStock::sharedInstance())
    , m_defaults(with.defaults ? with.defaults : &UserDefaults::standardUserDefaults())
    , m_secrets(with.secrets ? with.secrets : &SecretStore::sharedInstance())
    , m_center(with.center ? with.center : &NotificationCenter::sharedInstance())
    , m_timers(with.timers ? with.timers : &TimerFactory::sharedInstance())
    , m_clock(with.clock ? with.clock : &Clock::sharedInstance())
    , m_alerts(with.alerts ? with.alerts : &AlertPresenter::sharedInstance())
    , m_reachability(with.reachability ? with.reachability : &ReachabilityMonitor::sharedInstance())
    , m_wake(with.wake ? with.wake : &WakeSource::sharedInstance())
    , m_serverInitProcessor(std::make_unique<QVServerInitProcessor>(m_dataService, m_timers, m_center))
    , m_verifyTimer(m_timers->create([this] { verifyTimedOut(); }))
    , m_context(std::make_unique<QObject>())
    , m_connectQueue(serialQueue())
{
    addObserver();
}

QVLoginManager::~QVLoginManager()
{
    // A resolution still running must not post back into a manager that is going.
    m_connectQueue->waitForDone();
    // Resetting it here, before the members are destroyed, ends the object that QPointer checks
    // and that the observers and HTTP callbacks were registered under.
    m_context.reset();
}

QVLoginManager& QVLoginManager::shareInstance()
{
    // Allocated on the first call and never deleted.
    static auto* manager = new QVLoginManager;
    return *manager;
}

void QVLoginManager::addObserver()
{
    // The owner under which the observers here and the HTTP callbacks are registered, and the
    // object that alert callbacks check through QPointer.
    QObject* owner = m_context.get();
    m_center->addObserver(owner, QString(AppNotification::QVConnectedToServerTimeOut),
                          [this](const Notification&) { connectedToServerTimeOut(); });
    m_center->addObserver(owner, QString(AppNotification::qvlogin),
                          [this](const Notification& note) { parseVerifyInfo(note.object); });
    m_center->addObserver(owner, QString(ReachabilityMonitor::ChangedNotification),
                          [this](const Notification&) { reconnectToServerWhenNetworkStateChanged(); });
    m_center->addObserver(owner, QString(WakeSource::DidWakeNotification),
                          [this](const Notification&) { receiveAppDidWakeNote(); });
    // The notifiers start only once their observers are in place, so the first change they post
    // already has a receiver.
    m_reachability->startNotifier();
    m_wake->startNotifier();
}

void QVLoginManager::connectToQuotaServer(unsigned kind, const std::optional<UserEntity>& user, Success successed,
                                          Failure failed)
{
    // A callback is replaced only when one is given; empty ones keep the earlier callbacks, which
    // are kept even when no user follows.
    if (successed)
        m_connectSuccessed = std::move(successed);
    if (failed)
        m_connectFailed = std::move(failed);
    if (!user)
        return;
    // Any other kind does nothing.
    switch (kind) {
    case AccountLogin:
        quotaAccountLoginWithAccount(*user);
        break;
    case TouristLogin:
        quotaAccountLoginWithTouristAccount(*user);
        break;
    case ChangeAccount:
        changeQuotaAccountToCurrentAccount(*user);
        break;
    default:
        break;
    }
}

void QVLoginManager::quotaAccountLoginWithAccount(const UserEntity& user)
{
    // An empty user name leaves every state as it was, the guest flag included.
    if (user.userName().isEmpty())
        return;
    m_isGuest = false;
    m_currentUser = user;
    // A null password is no password; an empty one is sent.
    if (!user.password().isNull())
        getPassPort(user.userName(), user.password());
}

void QVLoginManager::quotaAccountLoginWithTouristAccount(const UserEntity& user)
{
    // The guest flag is set before the branch, so an auto-registration also counts as a guest
    // login.
    m_isGuest = true;
    if (user.userName().isEmpty()) {
        getTouristAccountPassPort();
        return;
    }
    m_currentUser = user;
    if (!user.password().isNull())
        getPassPort(user.userName(), user.password());
}

void QVLoginManager::changeQuotaAccountToCurrentAccount(const UserEntity& user)
{
    // The name is compared with the stored current user, not m_currentUser; the same name ends the
    // change before anything is cleared.
    const std::optional<UserEntity> stored = m_users->getCurrentUserEntityWithUnachiver();
    if (stored && stored->userName() == user.userName())
        return;
    // The passport, signature and init data go before either path, so the next login starts
    // without the old account's passport.
    clearAllObjects();
    if (!m_selfStock->didLocalSelfStocksChanged()) {
        continueAccountChange(user);
        return;
    }
    m_selfStock->pushSelfStockToServerBeforeApplicationDied();
    const QPointer<QObject> alive(m_context.get());
    const AlertRequest alert{SelfStockAlertText, QString(), {ConfirmButton}, AlertRequest::Style::Warning};
    // The pressed button is ignored, and alive stops the change when the manager's context is gone
    // by then.
    const bool shown = m_alerts->runModal(alert, [this, alive, user](int) {
        if (alive)
            continueAccountChange(user);
    });
    // When no alert could be shown, the change goes on at once.
    if (!shown)
        continueAccountChange(user);
}

void QVLoginManager::continueAccountChange(const UserEntity& user)
{
    // The old connection drops even when the new user cannot log in, which then leaves no
    // connection at all.
    disconnectQuotaToHost();
    if (user.userName().isEmpty() || user.password().isNull())
        return;
    // Lets a failing reply fall back to the tourist account in didStartElement.
    m_isChangingAccount = true;
    quotaAccountLoginWithAccount(user);
}

void QVLoginManager::connectToTouristAccount()
{
    // The tourist is kept under the TouristType key; without one, an empty user makes the tourist
    // login register a new account.
    std::optional<UserEntity> tourist = m_users->getUserEntityWithUnachiverWithKey(QString::fromLatin1(UserEntity::TouristType));
    if (!tourist) {
        quotaAccountLoginWithTouristAccount(UserEntity());
        return;
    }
    quotaAccountLoginWithTouristAccount(*tourist);
    m_users->saveUserEntityWithArchiver(*tourist);
}

// m_currentUser and m_isGuest are left as they are.
void QVLoginManager::clearAllObjects()
{
    m_passportStr.clear();
    m_signatureStr.clear();
    m_infoData.clear();
    m_isGetPassport = false;
}

void QVLoginManager::disconnectQuotaToHost()
{
    if (m_dataService->isConnect())
        m_dataService->disConnect();
}

void QVLoginManager::getPassPort(const QString& account, const QString& password)
{
    ProjectAndDeviceInfoManager& device = ProjectAndDeviceInfoManager::shareInstance();
    // queryOf percent-encodes every value; imei and sdsn go out empty, and qsid is fixed at 90.
    const QByteArray query = queryOf({{"reqtype", QStringLiteral("verify")},
                                      {"account", account},
                                      {"passwd", password},
                                      {"qsid", QStringLiteral("90")},
                                      {"product", ProjectAndDeviceInfoManager::getProductName()},
                                      {"version", device.getProjectVersion()},
                                      {"imei", QString()},
                                      {"sdsn", QString()}});
    // StrictMode takes the already encoded query as it stands, and the reply is transcoded to
    // UTF-8 before parsing.
    fetchPassportReply(QUrl::fromEncoded(m_endpoints->passportHost().toUtf8() + "/verify?" + query, QUrl::StrictMode),
                       true);
}

void QVLoginManager::getTouristAccountPassPort()
{
    // The tourist address carries no user values, and its reply is parsed as received.
    fetchPassportReply(QUrl(m_endpoints->passportHost() + QStringLiteral("/verify?reqtype=auto_register&imei=&qsid=")),
                       false);
}

void QVLoginManager::fetchPassportReply(const QUrl& url, bool transcode)
{
    // Both callbacks are registered with m_context as owner.
    m_http->get(
        url, m_context.get(),
        [this, transcode](const QByteArray& body) {
            const std::optional<QByteArray> xml = transcode ? transCodingXMLData(body) : std::optional(body);
            if (!xml) {
                qCWarning(loginLog) << "passport reply is not GBK text";
                // A reply that cannot be decoded ends the attempt like a timeout.
                connectedToServerTimeOut();
                return;
            }
            parsePassportReply(*xml);
        },
        [this](const HttpFailure& failure) {
            // The address is not logged: its query holds the password.
            qCWarning(loginLog) << "passport request failed; HTTP status" << failure.status;
            connectedToServerTimeOut();
        });
}

std::optional<QByteArray> QVLoginManager::transCodingXMLData(const QByteArray& body)
{
    if (body.isNull())
        return std::nullopt;
    QString text = Gb18030Codec::decode(body);
    // A null decoded text stands for bytes that are not GB18030.
    if (text.isNull())
        return std::nullopt;
    // When the text already declares UTF-8, the bytes go back as received, not re-encoded.
    if (text.contains(QLatin1String("encoding=\"UTF-8\"")))
        return body;
    const QLatin1String opening("encoding=\"");
    const qsizetype nameStart = text.indexOf(opening);
    const qsizetype nameEnd = nameStart < 0 ? -1 : text.indexOf(QLatin1Char('"'), nameStart + opening.size());
    // Without a declaration the text is UTF-8 once encoded, which is what XML assumes.
    if (nameEnd < 0)
        return text.toUtf8();
    // For <?xml version="1.0" encoding="GBK"?> this takes encoding="GBK", closing quote included,
    // and swaps it for the UTF-8 declaration before re-encoding.
    const QString declared = text.mid(nameStart, nameEnd + 1 - nameStart);
    text.replace(declared, QLatin1String("encoding=\"UTF-8\""));
    return text.toUtf8();
}

void QVLoginManager::parsePassportReply(const QByteArray& xml)
{
    ReplyOutcome outcome;
    QXmlStreamReader reader(xml);
    // Each start element is acted on as it is read, so a passport or failure that comes before a
    // parse error has already taken effect.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            didStartElement(reader.name().toString(), reader.attributes(), outcome);
    }
    // A reply with a parse error never goes on. For example, a ret with msg alone reports once and
    // ends there, while an item with passport and signature goes on to connectToServer.
    if (reader.hasError())
        qCWarning(loginLog).noquote() << "passport reply is not XML:" << reader.errorString();
    // Only this reply's own signature lets the login go on; a reply that neither gives one nor
    // says why, nor starts a registered login, must not leave the caller waiting.
    if (!reader.hasError() && outcome.signature)
        connectToServer();
    else if (!outcome.reported && !outcome.registration)
        connectedToServerTimeOut();
}

void QVLoginManager::didStartElement(const QString& name, const QXmlStreamAttributes& attributes,
                                     ReplyOutcome& outcome)
{
    if (name == QLatin1String("ret")) {
        const QString message = attributes.value(QLatin1String("msg")).toString();
        // A ret without msg, or with an empty one, is ignored.
        if (message.isEmpty())
            return;
        outcome.reported = true;
        callFailure(message);
        if (m_isChangingAccount) {
            // Cleared first, so that a failing tourist login does not fall back again.
            m_isChangingAccount = false;
            connectToTouristAccount();
        }
        return;
    }
    if (name != QLatin1String("item"))
        return;
    const QString passport = attributes.value(QLatin1String("passport")).toString();
    // The passport comes first because takeSignature stores m_passportStr: an item's own passport
    // must be in place, and an item without one stores the earlier passport.
    if (!passport.isEmpty())
        takePassport(passport);
    if (attributes.hasAttribute(QLatin1String("signature"))) {
        outcome.signature = true;
        takeSignature(attributes.value(QLatin1String("signature")).toString());
    }
    // All three attributes are needed; the registration's own passport request is started from
    // takeRegistration.
    if (attributes.hasAttribute(UserIdField) && attributes.hasAttribute(AccountField)
        && attributes.hasAttribute(PasswordField)) {
        outcome.registration = true;
        takeRegistration(attributes);
    }
}

void QVLoginManager::takePassport(const QString& passport)
{
    m_passportStr = passport;
    // Guests, and logins with no current user, keep only the raw passport.
    if (m_isGuest || !m_currentUser)
        return;
    const QMap<QString, QString> fields = changePassportStrIntoDictionary(passport);
    // The user info is replaced, not merged: account type register plus whichever of userid and
    // account the passport has.
    UserEntity::UserInfo info{{QString::fromLatin1(UserEntity::AccountTypeKey), QString::fromLatin1(UserEntity::RegisterType)}};
    // A passport without one of the fields leaves it out rather than storing an empty one.
    for (const QString& field : {UserIdField, AccountField}) {
        if (fields.contains(field))
            info.insert(field, fields.value(field));
    }
    m_currentUser->setUserInfoDict(info);
    // The store rewrites what it is given into its stored form: it gets a copy.
    UserEntity entity = *m_currentUser;
    // A rememberPsw of 1 archives the user; any other value only makes it current.
    if (m_defaults->integerForKey(QStringLiteral("rememberPsw")) == 1)
        m_users->saveUserEntityWithArchiver(entity);
    else
        m_users->setCurrentUser(entity);
}

void QVLoginManager::takeSignature(const QString& signature)
{
    // The passport counts as fetched even when the secret store fails.
    m_signatureStr = signature;
    m_isGetPassport = true;
    // && stops at a failed passport write, so the signature is then not written.
    const bool stored = m_secrets->write(QString::fromLatin1(PassportKey), m_passportStr)
        && m_secrets->write(QString::fromLatin1(SignatureKey), m_signatureStr);
    if (!stored)
        qCWarning(loginLog) << "the secret store did not keep the passport";
}

void QVLoginManager::takeRegistration(const QXmlStreamAttributes& attributes)
{
    const QString account = attributes.value(AccountField).toString();
    const QString password = attributes.value(PasswordField).toString();
    // The registered account logs in at once; takePassport skips the user info while m_isGuest is
    // true.
    getPassPort(account, password);
    UserEntity tourist;
    tourist.setUserName(account);
    tourist.setPassword(password);
    tourist.setUserInfoDict({{QString::fromLatin1(UserEntity::AccountTypeKey), QString::fromLatin1(UserEntity::TouristType)},
                             {UserIdField, attributes.value(UserIdField).toString()},
                             {AccountField, account}});
    m_users->saveUserEntityWithArchiver(tourist);
    m_isGuest = true;
}

QMap<QString, QString> QVLoginManager::changePassportStrIntoDictionary(const QString& passport)
{
    QMap<QString, QString> fields;
    // For userid=12|account=ab|flag this gives userid 12 and account ab; a piece without = is
    // skipped, a=b=c keeps b, and a repeated key keeps its last value.
    for (const QString& piece : passport.split(QLatin1Char('|'))) {
        const QStringList parts = piece.split(QLatin1Char('='));
        if (parts.size() >= 2)
            fields.insert(parts.at(0), parts.at(1));
    }
    return fields;
}

void QVLoginManager::callFailure(const QString& message)
{
    // A copy: the block may start a new login, which replaces it.
    const Failure failed = m_connectFailed;
    // An unset callback makes the failure silent.
    if (failed)
        failed(message);
}

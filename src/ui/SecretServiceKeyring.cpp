#include "ui/SecretServiceKeyring.h"

#include <qt5keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

namespace {

const QString serviceName = "ferrowick";

// Asked first, so that no request starts a keyring that is not running
// (the bus could start one that waits on a prompt) and a machine without a
// session bus is told from one whose keyring fails.
bool secretServiceRuns()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered("org.freedesktop.secrets");
}

PasswordKeyring::Reply absent()
{
    return {PasswordKeyring::Status::Absent, QString(), "no Secret Service runs on the session bus"};
}

// Runs the job and waits for its end, no longer than answerMs, without
// taking the user's input meanwhile. The job deletes itself once finished,
// also when that comes after the wait.
template<typename Job, typename Read> PasswordKeyring::Reply run(Job* job, Read readAnswer)
{
    PasswordKeyring::Reply reply {PasswordKeyring::Status::Failed, QString(), "the keyring did not answer in time"};
    bool finished = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job*) {
        finished = true;
        if (job->error() == QKeychain::NoError)
            reply = {PasswordKeyring::Status::Done, readAnswer(*job), QString()};
        else if (job->error() == QKeychain::EntryNotFound)
            reply = {PasswordKeyring::Status::NotFound, QString(), QString()};
        else if (job->error() == QKeychain::NoBackendAvailable)
            reply = {PasswordKeyring::Status::Absent, QString(), job->errorString()};
        else
            reply = {PasswordKeyring::Status::Failed, QString(), job->errorString()};
        loop.quit();
    });
    QTimer::singleShot(SecretServiceKeyring::answerMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return reply;
}

} // namespace

SecretServiceKeyring::SecretServiceKeyring(const QString& dataFolder)
    : folder(QDir::cleanPath(QDir(dataFolder).absolutePath()))
{
}

QString SecretServiceKeyring::entryName(const QString& walletName) const
{
    return folder + "/" + walletName;
}

PasswordKeyring::Reply SecretServiceKeyring::read(const QString& walletName)
{
    if (!secretServiceRuns())
        return absent();
    auto* job = new QKeychain::ReadPasswordJob(serviceName);
    job->setKey(entryName(walletName));
    return run(job, [](QKeychain::ReadPasswordJob& done) { return done.textData(); });
}

PasswordKeyring::Reply SecretServiceKeyring::write(const QString& walletName, const QString& password)
{
    if (!secretServiceRuns())
        return absent();
    auto* job = new QKeychain::WritePasswordJob(serviceName);
    job->setKey(entryName(walletName));
    job->setTextData(password);
    return run(job, [](QKeychain::WritePasswordJob&) { return QString(); });
}

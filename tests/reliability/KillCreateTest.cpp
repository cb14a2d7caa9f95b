// Kills a child at random moments while it creates accounts against the
// simulated node, and after every kill asks the node which of the accounts
// tried exist: the owner and active keys of each one must be in the wallet
// file, which still unlocks with its password.

#include "Wallet/EOSWallet.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevKeys.h"
#include "support/DevNode.h"
#include "support/KeyText.h"
#include "support/TestSeed.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <random>
#include <signal.h>

namespace {

constexpr int kills = 30;
// More than the child gets through before the latest kill, so that every
// kill falls while it works.
constexpr int namesPerRun = 20;
const QString walletName = "kill";

// Letters only: "a" for 0, "b" for 1, ..., "ba" for 26.
QString letters(int number)
{
    QString text;
    do {
        text.prepend(QChar('a' + number % 26));
        number /= 26;
    } while (number > 0);
    return text;
}

} // namespace

class KillCreateTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void killedCreationsLoseNoKey();

private:
    QStringList runChild(const QStringList& names, int killAfterMs);
    QJsonObject getAccount(const QString& name);
    void verify(const QStringList& tried, int* created);

    QTemporaryDir work;
    QString creator;
    QString password;
    DevNode node;
    QNetworkAccessManager network;
};

void KillCreateTest::init()
{
    QVERIFY(work.isValid());
    QVERIFY(QDir::setCurrent(work.path()));
    creator = QCoreApplication::applicationDirPath() + "/KillCreator";
    QVERIFY2(QFileInfo(creator).isExecutable(), qPrintable(creator));
    QVERIFY2(node.start({"--profile", "today"}), qPrintable(node.error()));
    EOSWalletManager manager(work.filePath("data"));
    password = manager.create(walletName);
    QVERIFY(!password.isEmpty());
    QVERIFY(importKeyText(manager, walletName, devPrivateKey));
}

// The names the child said it tried before it was killed.
QStringList KillCreateTest::runChild(const QStringList& names, int killAfterMs)
{
    QProcess child;
    child.setProgram(creator);
    child.setArguments(QStringList({work.path(), walletName, password, QString::number(node.port())}) + names);
    child.start();
    if (!child.waitForStarted())
        qFatal("KillCreator did not start");
    QTest::qSleep(killAfterMs);
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(30000);
    QStringList tried;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("trying "))
            tried << QString::fromLatin1(line.mid(7));
    }
    return tried;
}

QJsonObject KillCreateTest::getAccount(const QString& name)
{
    QNetworkRequest request(QUrl(QString("http://127.0.0.1:%1/v1/chain/get_account").arg(node.port())));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply =
        network.post(request, QJsonDocument(QJsonObject {{"account_name", name}}).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject account = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return account;
}

void KillCreateTest::verify(const QStringList& tried, int* created)
{
    EOSWallet wallet;
    QVERIFY(wallet.loadFile(work.filePath("data/" + walletName + ".wallet")));
    wallet.unlock(password);
    QVERIFY2(!wallet.isLocked(), "the wallet no longer unlocks");
    const QMap<QString, QString> held = wallet.listKeys();
    QCOMPARE(held.value(devPublicKey), QString(devPrivateKey));
    *created = 0;
    for (const QString& name : tried) {
        const QJsonObject account = getAccount(name);
        if (!account.contains("account_name"))
            continue;
        ++*created;
        const QJsonArray permissions = account.value("permissions").toArray();
        QCOMPARE(permissions.size(), 2);
        for (const QJsonValue& permission : permissions) {
            const QString key = permission.toObject()
                                    .value("required_auth")
                                    .toObject()
                                    .value("keys")
                                    .toArray()
                                    .at(0)
                                    .toObject()
                                    .value("key")
                                    .toString();
            QVERIFY2(held.contains(key),
                qPrintable(QString("the %1 key of %2 is not in the wallet file")
                               .arg(permission.toObject().value("perm_name").toString(), name)));
        }
    }
}

void KillCreateTest::killedCreationsLoseNoKey()
{
    std::mt19937_64 rng(testSeed());
    std::uniform_int_distribution<int> killTime(20, 1000);

    QStringList tried;
    int created = 0;
    for (int run = 0; run < kills; ++run) {
        QStringList names;
        for (int i = 0; i < namesPerRun; ++i)
            names << "kill" + letters(run) + "x" + letters(i);
        const QStringList triedNow = runChild(names, killTime(rng));
        QVERIFY2(triedNow.size() < namesPerRun, "the child ran out of names before the kill");
        verify(triedNow, &created);
        if (QTest::currentTestFailed())
            return;
        tried += triedNow;
    }
    // Once more over all of them, for a push the node took in after its check.
    verify(tried, &created);
    qInfo("%d kills, %d accounts tried, %d created", kills, int(tried.size()), created);
    // Kills that all fell before the first account was made would test nothing.
    QVERIFY(created > 0);
}

QTEST_GUILESS_MAIN(KillCreateTest)
#include "KillCreateTest.moc"

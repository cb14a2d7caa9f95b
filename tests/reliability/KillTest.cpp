// Kills a child at random moments while it imports keys into a wallet, and
// after every kill checks the wallet file as the user would meet it: it
// unlocks with its password and holds every key whose import had returned.

#include "Crypto/EosKey.h"
#include "Wallet/EOSWallet.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/SecretStrings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <random>
#include <signal.h>
#include <thread>

namespace {

constexpr int requiredKills = 200;
constexpr int keysPerWallet = 30;

struct KeyPair {
    QString publicKey;
    QString wif;
};

// A wallet being filled: its keys and how many of them the child has
// reported imported.
struct Filling {
    QString name;
    QString password;
    QString keyFile;
    QVector<KeyPair> keys;
    int confirmed = 0;
};

struct Run {
    QVector<int> imported; // indexes reported, in order
    bool killed = false;
    qint64 firstImportMs = -1;
    qint64 totalMs = 0;
};

} // namespace

class KillTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void killedImportsLoseNoKey();

private:
    Filling newWallet(int number);
    Run runChild(const Filling& filling, std::chrono::microseconds killAfter);
    void verify(const Filling& filling);

    QTemporaryDir work;
    QString importer;
};

void KillTest::init()
{
    QVERIFY(work.isValid());
    QVERIFY(QDir::setCurrent(work.path()));
    importer = QCoreApplication::applicationDirPath() + "/KillImporter";
    QVERIFY2(QFileInfo(importer).isExecutable(), qPrintable(importer));
}

Filling KillTest::newWallet(int number)
{
    Filling filling;
    filling.name = QString("kill%1").arg(number);
    EOSWalletManager manager;
    filling.password = manager.create(filling.name);
    QByteArray lines;
    for (int i = 0; i < keysPerWallet; ++i) {
        const eos_key key;
        filling.keys.append({QString::fromStdString(key.eos_public_key), plainQString(key.wif_private_key)});
        lines += filling.keys.last().wif.toLatin1() + "\n";
    }
    filling.keyFile = work.filePath(filling.name + ".keys");
    QFile file(filling.keyFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size())
        qFatal("cannot write %s", qPrintable(filling.keyFile));
    return filling;
}

// Starts the child on the keys not yet confirmed and kills it after the
// given time; a zero time lets it finish.
Run KillTest::runChild(const Filling& filling, std::chrono::microseconds killAfter)
{
    QProcess child;
    child.setProgram(importer);
    child.setArguments(
        {work.path(), filling.name, filling.password, filling.keyFile, QString::number(filling.confirmed)});
    QElapsedTimer clock;
    clock.start();
    child.start();
    if (!child.waitForStarted())
        qFatal("KillImporter did not start");
    Run run;
    if (killAfter.count() > 0) {
        std::this_thread::sleep_for(killAfter);
        ::kill(pid_t(child.processId()), SIGKILL);
    } else {
        while (run.firstImportMs < 0 && child.waitForReadyRead(30000))
            run.firstImportMs = clock.elapsed();
    }
    child.waitForFinished(30000);
    run.totalMs = clock.elapsed();
    run.killed = child.exitStatus() == QProcess::CrashExit;
    if (!run.killed && child.exitCode() != 0)
        qFatal("KillImporter failed with exit code %d", child.exitCode());
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("imported "))
            run.imported.append(line.mid(9).toInt());
    }
    return run;
}

void KillTest::verify(const Filling& filling)
{
    EOSWallet wallet;
    QVERIFY(wallet.loadFile(work.filePath("data/" + filling.name + ".wallet")));
    wallet.unlock(filling.password);
    QVERIFY2(!wallet.isLocked(), qPrintable(filling.name + " no longer unlocks"));
    const QMap<QString, QString> held = wallet.listKeys();
    for (int i = 0; i < filling.confirmed; ++i)
        QCOMPARE(held.value(filling.keys[i].publicKey), filling.keys[i].wif);
    // Beyond those, at most the key whose import was under way.
    QVERIFY(held.size() == filling.confirmed || held.size() == filling.confirmed + 1);
    if (held.size() > filling.confirmed && filling.confirmed < filling.keys.size()) {
        const KeyPair& next = filling.keys[filling.confirmed];
        QCOMPARE(held.value(next.publicKey), next.wif);
    }
}

void KillTest::killedImportsLoseNoKey()
{
    std::random_device device;
    const unsigned seed = qEnvironmentVariableIsSet("FERROWICK_TEST_SEED")
        ? unsigned(qEnvironmentVariableIntValue("FERROWICK_TEST_SEED"))
        : device();
    qInfo("kill times use FERROWICK_TEST_SEED=%u", seed);
    std::mt19937 rng(seed);

    // An uninterrupted run gives the window to kill in: from about when the
    // first import returns to when the last one does. A load that comes and
    // goes only lengthens a run, so the window is that of the fastest such
    // run seen; a kill that came after the child had finished runs one more,
    // which shrinks a window stretched by a load that has since passed.
    int wallets = 0;
    Run fastest;
    std::uniform_int_distribution<qint64> killTime;
    const auto calibrate = [&] {
        const Run run = runChild(newWallet(wallets++), std::chrono::microseconds(0));
        QCOMPARE(run.imported.size(), keysPerWallet);
        if (fastest.totalMs > 0 && run.totalMs >= fastest.totalMs)
            return;
        fastest = run;
        const qint64 from = std::max<qint64>(1, run.firstImportMs * 8 / 10);
        killTime = std::uniform_int_distribution<qint64>(from * 1000, std::max(from + 1, run.totalMs) * 1000);
    };
    calibrate();
    if (QTest::currentTestFailed())
        return;

    int kills = 0, killsAfterAnImport = 0;
    Filling filling = newWallet(wallets++);
    while (kills < requiredKills) {
        const Run run = runChild(filling, std::chrono::microseconds(killTime(rng)));
        for (int index : run.imported) {
            QCOMPARE(index, filling.confirmed);
            ++filling.confirmed;
        }
        if (run.killed) {
            ++kills;
            killsAfterAnImport += run.imported.isEmpty() ? 0 : 1;
        }
        verify(filling);
        if (QTest::currentTestFailed())
            return;
        if (!run.killed) {
            calibrate();
            if (QTest::currentTestFailed())
                return;
        }
        if (!run.killed || filling.confirmed == filling.keys.size())
            filling = newWallet(wallets++);
    }
    qInfo("%d kills survived across %d wallets, %d of them after an import had returned", kills, wallets,
        killsAfterAnImport);
    // Kills that all fell before the first import would test nothing.
    QVERIFY(killsAfterAnImport >= requiredKills / 4);
}

QTEST_GUILESS_MAIN(KillTest)
#include "KillTest.moc"

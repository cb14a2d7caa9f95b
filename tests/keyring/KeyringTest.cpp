#include "Wallet/EOSWalletManager.h"
#include "support/EachCaseAlone.h"
#include "ui/SecretServiceKeyring.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

// Saved passwords with and without a keyring: where gnome-keyring runs they
// are stored there, per data folder, and those of an existing passwords
// file move there; where none runs, the passwords file is used as before.

namespace {

QStringList seenMessages;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    seenMessages << text;
}

// A D-Bus session bus of this test, and on it, when asked, a gnome-keyring
// whose login collection is unlocked, all under a temporary home folder.
class PrivateSession {
public:
    enum class Keyring { None, Running };

    bool start(Keyring keyring)
    {
        if (!root.isValid() || !QDir().mkpath(root.filePath("home")) || !QDir().mkpath(root.filePath("run")))
            return false;
        ::chmod(QFile::encodeName(root.filePath("run")).constData(), 0700);
        qputenv("HOME", QFile::encodeName(root.filePath("home")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath("run")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("home/.local/share")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("home/.config")));
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_KEYRING_CONTROL"})
            qunsetenv(name);
        bus.start("dbus-daemon",
            {"--session", "--nofork", "--nopidfile", "--print-address=1",
                "--address=unix:path=" + root.filePath("run/bus")});
        if (!bus.waitForReadyRead(10000))
            return false;
        address = QString::fromUtf8(bus.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        if (keyring == Keyring::None)
            return true;
        daemon.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
        if (!daemon.waitForStarted(10000))
            return false;
        daemon.write("the keyring's own password");
        daemon.closeWriteChannel();
        return waitForDefaultCollection();
    }

    QString homeFolder() const { return root.filePath("home"); }

    ~PrivateSession()
    {
        for (QProcess* process : {&daemon, &bus}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

private:
    // Asked on a connection of its own, so that the process's session bus
    // is first reached by the code under test.
    bool waitForDefaultCollection()
    {
        QDBusConnection probe = QDBusConnection::connectToBus(address, "probe");
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            // A plain call, never an introspecting interface: that would have
            // the bus start a keyring of its own before this one is up.
            const QDBusReply<QDBusObjectPath> alias = probe.interface()->isServiceRegistered("org.freedesktop.secrets")
                ? probe.call(QDBusMessage::createMethodCall("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                 "org.freedesktop.Secret.Service", "ReadAlias")
                      << QString("default"))
                : QDBusMessage();
            if (alias.isValid() && alias.value().path() != "/")
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    QTemporaryDir root;
    QProcess bus;
    QProcess daemon;
    QString address;
};

// The files under folder whose bytes hold text.
QStringList filesHolding(const QString& folder, const QString& text)
{
    QStringList holding;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            holding << it.filePath();
    }
    return holding;
}

std::unique_ptr<PasswordKeyring> keyringOf(const QString& folder)
{
    return std::make_unique<SecretServiceKeyring>(folder);
}

} // namespace

class KeyringTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        seenMessages.clear();
        qInstallMessageHandler(recordMessage);
        data = std::make_unique<QTemporaryDir>();
        QVERIFY(data->isValid());
    }

    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        data.reset();
    }

    void keyringHoldsSavedPasswords_data();
    void keyringHoldsSavedPasswords();
    void passwordsFileMovesIntoKeyring_data();
    void passwordsFileMovesIntoKeyring();
    void withoutKeyringTheFileIsUsed_data();
    void withoutKeyringTheFileIsUsed();

private:
    std::unique_ptr<QTemporaryDir> data;
};

void KeyringTest::keyringHoldsSavedPasswords_data()
{
    QTest::addColumn<int>("unused");
    QTest::newRow("gnome-keyring") << 0;
}

// Saved, the password is in no file of the data folder, nor in plain text
// in the keyring's own files; a new start reads it back, and another data
// folder's wallet of the same name has none.
void KeyringTest::keyringHoldsSavedPasswords()
{
    PrivateSession session;
    QVERIFY(session.start(PrivateSession::Keyring::Running));
    QString password;
    {
        EOSWalletManager manager(data->path());
        password = manager.create("w");
        QVERIFY(!password.isEmpty());
        QCOMPARE(manager.useKeyring(keyringOf(data->path())), QString());
        manager.addPasswords("w", password);
        QCOMPARE(manager.getPassword("w"), password);
    }
    QVERIFY(!QFileInfo::exists(data->filePath("password")));
    QCOMPARE(filesHolding(data->path(), password), QStringList());
    QCOMPARE(filesHolding(session.homeFolder(), password), QStringList());

    EOSWalletManager restarted(data->path());
    QCOMPARE(restarted.useKeyring(keyringOf(data->path())), QString());
    QCOMPARE(restarted.getPassword("w"), password);
    QTemporaryDir other;
    QCOMPARE(SecretServiceKeyring(other.path()).read("w").status, PasswordKeyring::Status::NotFound);
    for (const QString& message : seenMessages)
        QVERIFY2(!message.contains(password), qPrintable(message));
}

void KeyringTest::passwordsFileMovesIntoKeyring_data()
{
    QTest::addColumn<int>("unused");
    QTest::newRow("two saved passwords") << 0;
}

// The file's passwords go into the keyring and the file is removed: kept,
// it would still give the wallets away.
void KeyringTest::passwordsFileMovesIntoKeyring()
{
    QMap<QString, QString> saved;
    {
        EOSWalletManager withoutKeyring(data->path());
        for (const QString& name : {QString("a"), QString("b")}) {
            saved.insert(name, withoutKeyring.create(name));
            withoutKeyring.addPasswords(name, saved.value(name));
        }
    }
    QVERIFY(QFileInfo::exists(data->filePath("password")));

    PrivateSession session;
    QVERIFY(session.start(PrivateSession::Keyring::Running));
    {
        EOSWalletManager manager(data->path());
        QCOMPARE(manager.useKeyring(keyringOf(data->path())), QString());
    }
    QVERIFY(!QFileInfo::exists(data->filePath("password")));
    EOSWalletManager restarted(data->path());
    QCOMPARE(restarted.getPassword("a"), QString());
    QCOMPARE(restarted.useKeyring(keyringOf(data->path())), QString());
    for (const QString& name : saved.keys())
        QCOMPARE(restarted.getPassword(name), saved.value(name));
}

void KeyringTest::withoutKeyringTheFileIsUsed_data()
{
    QTest::addColumn<bool>("bus");
    QTest::newRow("no session bus") << false;
    QTest::newRow("a bus without a keyring") << true;
}

// The passwords file as it always was: a saved password is written there,
// an existing file stays, and a new start reads both.
void KeyringTest::withoutKeyringTheFileIsUsed()
{
    QFETCH(bool, bus);
    PrivateSession session;
    if (bus)
        QVERIFY(session.start(PrivateSession::Keyring::None));
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(data->filePath("no-bus")));
    QString first;
    {
        EOSWalletManager manager(data->path());
        first = manager.create("first");
        manager.addPasswords("first", first);
    }
    QString second;
    {
        EOSWalletManager manager(data->path());
        QCOMPARE(manager.useKeyring(keyringOf(data->path())), QString());
        second = manager.create("second");
        manager.addPasswords("second", second);
    }
    QFile file(data->filePath("password"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).toObject().value("first").toString(), first);
    QCOMPARE(entries.at(1).toObject().value("second").toString(), second);

    EOSWalletManager restarted(data->path());
    QCOMPARE(restarted.useKeyring(keyringOf(data->path())), QString());
    QCOMPARE(restarted.getPassword("first"), first);
    QCOMPARE(restarted.getPassword("second"), second);
}

int main(int argc, char* argv[])
{
    if (argc == 3 && QByteArray(argv[1]) == "--each-row")
        return runEachCaseAlone(1, argv, {argv[2], 0, 0});
    QCoreApplication app(argc, argv);
    KeyringTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "KeyringTest.moc"

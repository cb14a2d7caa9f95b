// Private keys and wallet passwords stay home: after a session that creates
// a wallet, saves its password, imports the development key, locks and
// unlocks, pushes a signed transfer, creates an account with new keys and
// runs every query against the simulated node, no request the node received,
// no file but the wallet files and the saved-passwords file, and nothing the
// process printed holds any of them.

#include "Crypto/EosKey.h"
#include "Wallet/EOSWalletManager.h"
#include "support/DevKeys.h"
#include "support/JobWindow.h"
#include "support/KeyText.h"
#include "support/ModalScript.h"
#include "support/ProxiedNode.h"
#include "support/WidgetText.h"
#include "ui/AccountFrame.h"
#include "ui/CreateAccountFrame.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"
#include "ui/PushFrame.h"
#include "ui/SettingsFrame.h"
#include "ui/TableFrame.h"

#include <QApplication>
#include <QDirIterator>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Everything the process may write goes below this folder: the working
// folder, home, the XDG folders and the temporary folder.
QTemporaryDir* sandbox = nullptr;

QString sandboxPath(const QString& name)
{
    return sandbox->filePath(name);
}

// Sends stdout and stderr to a file for as long as it lives.
class CapturedOutput {
public:
    explicit CapturedOutput(const QString& path)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        savedOut = dup(STDOUT_FILENO);
        savedErr = dup(STDERR_FILENO);
        FILE* file = std::fopen(qPrintable(path), "w");
        dup2(fileno(file), STDOUT_FILENO);
        dup2(fileno(file), STDERR_FILENO);
        std::fclose(file);
    }
    ~CapturedOutput()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut, STDOUT_FILENO);
        dup2(savedErr, STDERR_FILENO);
        close(savedOut);
        close(savedErr);
    }

private:
    int savedOut;
    int savedErr;
};

// Each secret as text and, for private keys, as the hexadecimal of their
// bytes; a password "PW" + WIF also stands for that WIF.
QStringList spellings(const QStringList& secrets)
{
    QStringList all;
    for (const QString& secret : secrets) {
        const QString wif = secret.startsWith("PW") ? secret.mid(2) : secret;
        all << secret << wif;
        const SecretBytes raw = eos_key::get_private_key_by_wif(wif.toStdString());
        if (!raw.empty())
            all << QByteArray(reinterpret_cast<const char*>(raw.data()), int(raw.size())).toHex();
    }
    all.removeDuplicates();
    return all;
}

// Every WIF private key in the text: 51 characters of the Base58 alphabet
// with no such character on either side, whose checksum holds. Random bytes
// make the shape alone now and then; the checksum leaves one such text in
// four billion.
QStringList wifTextsIn(const QString& text)
{
    static const QRegularExpression shaped(
        "(?<![1-9A-HJ-NP-Za-km-z])5[HJK][1-9A-HJ-NP-Za-km-z]{49}(?![1-9A-HJ-NP-Za-km-z])");
    QStringList found;
    QRegularExpressionMatchIterator matches = shaped.globalMatch(text);
    while (matches.hasNext()) {
        const QString candidate = matches.next().captured();
        if (!eos_key::get_private_key_by_wif(candidate.toStdString()).empty())
            found << candidate;
    }
    return found;
}

// What in the bytes gives a secret away: a known one, or any WIF private key.
QStringList leaksIn(const QByteArray& bytes, const QStringList& secrets)
{
    const QString text = QString::fromLatin1(bytes);
    QStringList found;
    for (const QString& secret : secrets) {
        if (text.contains(secret, Qt::CaseInsensitive))
            found << secret;
    }
    return found + wifTextsIn(text);
}

} // namespace

class SecretsTest : public QObject {
    Q_OBJECT

private slots:
    void wifTextsFound_data();
    void wifTextsFound();
    void secretsStayHome();

private:
    void session(quint16 port, QStringList& secrets);
    void pushTransfer(MainWindow* window);
    void createAccount(MainWindow* window, const EOSWalletManager& wallets);
    void queries(MainWindow* window);
    bool waitForEnabled(QWidget* page, const char* button);
};

bool SecretsTest::waitForEnabled(QWidget* page, const char* button)
{
    QPushButton* pushButton = page->findChild<QPushButton*>(button);
    return QTest::qWaitFor([pushButton] { return pushButton->isEnabled(); }, 20000);
}

void SecretsTest::pushTransfer(MainWindow* window)
{
    PushFrame* page = window->page(MainWindow::pushTab)->findChild<PushFrame*>();
    typeInto(page, "lineEditContractAccount", "eosio.token");
    typeInto(page, "lineEditContractAction", "transfer");
    typeInto(page, "lineEditPermission", "eosio");
    setPlainText(page, "textEditAction",
        R"({"from": "eosio", "to": "eosio.token", "quantity": "1.0000 SYS", "memo": "secrets"})");
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonSend"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(section(window->outputFrame(), 3).response.contains("transaction_id"), 20000);
}

void SecretsTest::createAccount(MainWindow* window, const EOSWalletManager& wallets)
{
    showTab(window, "tabAccount");
    CreateAccountFrame* page = window->accountFrame()->findChild<CreateAccountFrame*>();
    typeInto(page, "lineEditCreatorName", "eosio");
    typeInto(page, "lineEditNewName", "secretkeep");
    QTest::mouseClick(page->findChild<QPushButton*>("pushButtonOk"), Qt::LeftButton);
    QVERIFY(waitForEnabled(page, "pushButtonOk"));
    const QString owner = plainText(page, "textEditOwnerKey");
    QVERIFY(wallets.listKeys(state_unlocked).value("keeper").listKeys().contains(owner));
}

void SecretsTest::queries(MainWindow* window)
{
    AccountFrame* account = window->accountFrame();
    const struct {
        const char* edit;
        const char* button;
        const char* output;
    } tabs[] = {{"lineEditGetAccountName", "pushButtonGetAccount", "textEditGetAccountOutput"},
        {"lineEditGetTransactions", "pushButtonGetTransactions", "textEditGetTransactionsOutput"},
        {"lineEditGetServants", "pushButtonGetServants", "textEditGetServantsOutput"}};
    for (const auto& tab : tabs) {
        typeInto(account, tab.edit, "secretkeep");
        QTest::mouseClick(account->findChild<QPushButton*>(tab.button), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!plainText(account, tab.output).isEmpty(), 20000);
    }
    TableFrame* table = window->page(MainWindow::tableTab)->findChild<TableFrame*>();
    typeInto(table, "lineEditCode", "eosio.token");
    typeInto(table, "lineEditScope", "eosio");
    typeInto(table, "lineEditTableName", "accounts");
    QTest::mouseClick(table->findChild<QPushButton*>("pushButtonGetTable"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!plainText(table, "textEditOutput").isEmpty(), 20000);
    SettingsFrame* settings = window->page(MainWindow::settingsTab)->findChild<SettingsFrame*>();
    QTest::mouseClick(settings->findChild<QPushButton*>("pushButtonConnect"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!plainText(settings, "textEditOutput").isEmpty(), 20000);
}

// The session itself; every secret it meets is added to secrets.
void SecretsTest::session(quint16 port, QStringList& secrets)
{
    pointAt(port);
    EOSWalletManager wallets(sandboxPath("run") + "/data");
    JobWindow job(wallets);
    ModalScript boxes;
    const QString password = wallets.create("keeper");
    QVERIFY(!password.isEmpty());
    secrets << password;
    wallets.addPasswords("keeper", password);
    importKeyText(wallets, "keeper", devPrivateKey);
    wallets.lock("keeper");
    wallets.unlock("keeper", password);
    QVERIFY(!wallets.isLocked("keeper"));

    pushTransfer(job.window.get());
    if (QTest::currentTestFailed())
        return;
    createAccount(job.window.get(), wallets);
    if (QTest::currentTestFailed())
        return;
    queries(job.window.get());
    secrets << wallets.listKeys(state_unlocked).value("keeper").listKeys().values();
    QVERIFY2(boxes.unexpected().isEmpty(), qPrintable(boxes.unexpected().join('\n')));
}

void SecretsTest::wifTextsFound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // The development key with its last character changed: the shape of a
    // WIF, but the checksum fails.
    const QString badChecksum = devPrivateKey.left(50) + (devPrivateKey.endsWith('3') ? "4" : "3");
    QTest::newRow("alone") << devPrivateKey << QStringList {devPrivateKey};
    QTest::newRow("quoted in JSON") << "{\"key\": \"" + devPrivateKey + "\"}" << QStringList {devPrivateKey};
    QTest::newRow("between binary bytes") << "\x01\xff" + devPrivateKey + "\x7f" << QStringList {devPrivateKey};
    QTest::newRow("wrong checksum") << badChecksum << QStringList();
    QTest::newRow("inside a longer Base58 run") << "9" + devPrivateKey + "z" << QStringList();
    QTest::newRow("followed by Base58") << devPrivateKey + "x" << QStringList();
    QTest::newRow("two keys") << devPrivateKey + " " + devPrivateKey << QStringList {devPrivateKey, devPrivateKey};
}

void SecretsTest::wifTextsFound()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QCOMPARE(wifTextsIn(text), found);
}

void SecretsTest::secretsStayHome()
{
    ProxiedNode node;
    QVERIFY2(node.start(), qPrintable(node.error()));
    const LoopbackHttpServer& proxy = node.proxy();
    QStringList secrets {devPrivateKey};
    const QString printed = sandboxPath("printed.txt");
    {
        CapturedOutput capture(printed);
        session(node.port(), secrets);
    }
    if (QTest::currentTestFailed())
        return;
    // The development key, the password, then the three keys the wallet holds.
    QCOMPARE(secrets.size(), 5);
    const QStringList known = spellings(secrets);

    for (const LoopbackHttpServer::Request& request : proxy.requests()) {
        const QStringList leaks = leaksIn(request.body, known);
        QVERIFY2(leaks.isEmpty(), qPrintable(request.path + " carried " + leaks.join(", ")));
    }
    QVERIFY(proxy.requests().size() >= 11);

    const QStringList mayHold = {sandboxPath("run/data/keeper.wallet"), sandboxPath("run/data/password")};
    QDirIterator files(sandbox->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    int scanned = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        if (mayHold.contains(path))
            continue;
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QStringList leaks = leaksIn(file.readAll(), known);
        QVERIFY2(leaks.isEmpty(), qPrintable(path + " holds " + leaks.join(", ")));
        ++scanned;
    }
    // At least config.ini and what was printed.
    QVERIFY(scanned >= 2);
}

int main(int argc, char* argv[])
{
    QTemporaryDir root;
    sandbox = &root;
    for (const char* dir : {"run", "home", "config", "cache", "share", "runtime", "tmp"})
        QDir(root.path()).mkpath(dir);
    qputenv("HOME", sandboxPath("home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", sandboxPath("config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", sandboxPath("cache").toLocal8Bit());
    qputenv("XDG_DATA_HOME", sandboxPath("share").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", sandboxPath("runtime").toLocal8Bit());
    qputenv("TMPDIR", sandboxPath("tmp").toLocal8Bit());
    QDir::setCurrent(sandboxPath("run"));

    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    SecretsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    const int failed = QTest::qExec(&test, argc, argv);
    QDir::setCurrent(QDir::rootPath());
    return failed;
}

#include "SecretsTest.moc"

/*
 * Drives the application's real widgets from tests and reads back what they show. Widgets are
 * looked up by object name below a given root, and a missing text field or section title ends the
 * run through qFatal, so callers need no null checks. Windows share one Settings object, whose
 * address and port pointAt sets. secretsSent searches recorded request bodies for private keys and
 * passwords.
 */
#include "NodeJobsSupport.h"

#include "Crypto/EosKey.h"
#include "Wallet/EOSWalletManager.h"
#include "ui/MainWindow.h"
#include "ui/OutputFrame.h"
#include "ui/Settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

const QString devPrivateKey = "5KVfyNngiW6IyNibhN93JFOIL4PstvFW2drAuOdxNcR60egvLV7";
const QString devPublicKey = "EOS6MRyAjQq8ud7hVNYcfnVPJqcVpscN5So8BhtHuGYqET5GDW5CV";

Settings& testSettings()
{
    // Built at the first call and kept for the whole process, so a port set by one case stays
    // until pointAt is called again.
    static Settings settings;
    return settings;
}

void pointAt(quint16 port)
{
    testSettings().base_url = "127.0.0.1";
    testSettings().url_port = QString::number(port);
}

void typeInto(QWidget* root, const char* name, const QString& text)
{
    auto* edit = root->findChild<QLineEdit*>(name);
    if (!edit)
        qFatal("no line edit %s", name);
    edit->clear();
    QTest::keyClicks(edit, text);
}

void setPlainText(QWidget* root, const char* name, const QString& text)
{
    auto* edit = root->findChild<QTextEdit*>(name);
    if (!edit)
        qFatal("no text edit %s", name);
    edit->setPlainText(text);
}

QString plainText(QWidget* root, const char* name)
{
    auto* edit = root->findChild<QTextEdit*>(name);
    if (!edit)
        qFatal("no text edit %s", name);
    return edit->toPlainText();
}

SectionView section(OutputFrame* panel, int index)
{
    QWidget* root = panel;
    // Widget names count from 1: index 0 reads labelTitle_1, textEditRequest_1 and
    // textEditResponse_1.
    const QByteArray n = QByteArray::number(index + 1);
    auto* title = root->findChild<QLabel*>("labelTitle_" + n);
    if (!title)
        qFatal("no section %d", index);
    return {title->text(), plainText(root, "textEditRequest_" + n), plainText(root, "textEditResponse_" + n)};
}

QString unlockedWallet(const QString& name, const QStringList& wifs)
{
    EOSWalletManager* manager = EOSWalletManager::instance();
    const QString password = manager->create(name);
    for (const QString& wif : wifs)
        manager->importKey(name, wif);
    return password;
}

QStringList secretsSent(const QList<RecordingProxy::Request>& requests, const QStringList& known)
{
    // A WIF standing on its own whose checksum holds: the same shape also
    // turns up by chance inside the Base58 of a signature text.
    const QRegularExpression wifShape(
        "(?<![1-9A-HJ-NP-Za-km-z])5[HJK][1-9A-HJ-NP-Za-km-z]{49}(?![1-9A-HJ-NP-Za-km-z])");
    // Each known text is searched as it stands; one that decodes as a WIF is also searched as hex
    // bytes.
    QStringList secrets;
    for (const QString& secret : known) {
        secrets << secret;
        const SecretBytes raw = eos_key::get_private_key_by_wif(secret.toStdString());
        if (!raw.empty())
            secrets << QByteArray(reinterpret_cast<const char*>(raw.data()), int(raw.size())).toHex();
    }
    QStringList found;
    for (const RecordingProxy::Request& request : requests) {
        const QString body = QString::fromUtf8(request.body);
        for (auto match = wifShape.globalMatch(body); match.hasNext();) {
            const QString wif = match.next().captured();
            if (!eos_key::get_private_key_by_wif(wif.toStdString()).empty())
                found << request.path + ": " + wif;
        }
        for (const QString& secret : secrets) {
            // Every body contains the empty string, so an empty secret would be reported for each
            // request. Case is ignored because hex may be written either way.
            if (!secret.isEmpty() && body.contains(secret, Qt::CaseInsensitive))
                found << request.path + ": " + secret;
        }
    }
    return found;
}

JobWindow::JobWindow()
    : window(std::make_unique<MainWindow>(testSettings()))
{
    window->show();
}

// Defaulted here, where MainWindow is a complete type: the header only forward-declares it, and
// unique_ptr must see the full type to delete it.
JobWindow::~JobWindow() = default;

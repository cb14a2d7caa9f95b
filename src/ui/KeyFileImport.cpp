/*
 * Brings the private keys of a file into a wallet and tells the user how it went. importKeyFile
 * reads the file, has its lines parsed into a KeyList, wipes the text, and goes on to the wallet
 * only if checkList finds no fault. The steps that can stop the import show their own box before
 * returning false, so the caller need not report again.
 */
#include "ui/KeyFileImport.h"

#include "Wallet/EOSWalletManager.h"
#include "Wallet/KeyList.h"
#include "Wallet/SecretStrings.h"
#include "ui/ErrorBox.h"

#include <QApplication>
#include <QFile>
#include <QStringList>

namespace {

// Far above any key list (10,000 keys take about half a megabyte); a larger
// file is not read into memory.
constexpr qint64 largestFile = 16 * 1024 * 1024;
// Lines named in one box; the rest are counted.
constexpr int linesShown = 20;

QString listed(const QStringList& items, const QString& separator)
{
    // With 23 items the text names the first 20 and ends with "and 3 more".
    QString text = items.mid(0, linesShown).join(separator);
    if (items.size() > linesShown)
        text += separator + QString("and %1 more").arg(items.size() - linesShown);
    return text;
}

bool readFile(const QString& path, QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showErrorBox(QMessageBox::Warning, "The key file could not be read: " + file.errorString() + ".");
        return false;
    }
    // Tested before readAll, so that the limit holds before memory is taken.
    if (file.size() > largestFile) {
        showErrorBox(QMessageBox::Warning, "The key file is larger than 16 MiB; it is no list of keys.");
        return false;
    }
    text = file.readAll();
    // readAll returns what it could read and gives no sign of failure, so the error is asked for
    // afterwards; without this a part of the file could pass for the whole.
    if (file.error() != QFileDevice::NoError) {
        showErrorBox(QMessageBox::Warning, "The key file could not be read: " + file.errorString() + ".");
        return false;
    }
    return true;
}

bool checkList(const KeyList& list)
{
    // Faults are tested before the keys, so one bad line stops the import even when other lines
    // hold good keys. The box gives the line number and the reason, not the line's text.
    if (!list.faults.isEmpty()) {
        QStringList lines;
        for (const auto& fault : list.faults)
            lines << QString("line %1: %2").arg(fault.first).arg(private_key_fault_text(fault.second));
        showErrorBox(QMessageBox::Warning,
            QString("Nothing was imported: %1 line(s) of the file are no private key.\n").arg(list.faults.size()) +
                listed(lines, "\n"));
        return false;
    }
    if (list.keys.empty()) {
        showErrorBox(QMessageBox::Warning, "The file holds no private key.");
        return false;
    }
    return true;
}

void report(const QString& walletName, const KeyList& list, const KeysImport& result)
{
    if (result.outcome == KeysImport::Outcome::refused) {
        showErrorBox(QMessageBox::Warning, lockedWalletText(walletName));
        return;
    }
    QStringList skipped;
    for (const auto& repeat : list.repeats)
        skipped << QString("line %1 (the key of line %2)").arg(repeat.first).arg(repeat.second);
    // leftOut holds positions in the list of keys given to the wallet, so keyLines must keep the
    // same order as list.keys for the line numbers to be right.
    for (int index : result.leftOut)
        skipped << QString("line %1 (already in the wallet)").arg(list.keyLines.at(index));
    QString text = QString("Imported %1 key(s) into %2.").arg(result.added).arg(walletName);
    if (!skipped.isEmpty())
        text += QString("\nSkipped %1 line(s): ").arg(skipped.size()) + listed(skipped, ", ") + ".";
    // The keys have been added in this case, so the box still gives the counts before the warning.
    if (result.outcome == KeysImport::Outcome::notSaved) {
        showErrorBox(QMessageBox::Warning,
            text + "\nThe file of wallet " + walletName + " could not be written: " + result.saveError +
                ". The keys are kept only in memory until Ferrowick closes.");
        return;
    }
    showErrorBox(QMessageBox::Information, text, "Import key");
}

} // namespace

QString lockedWalletText(const QString& walletName)
{
    return QString("Wallet %1 is locked: unlock it first, then import keys.").arg(walletName);
}

bool importKeyFile(EOSWalletManager& wallets, const QString& walletName, const QString& path)
{
    QByteArray text;
    if (!readFile(path, text))
        return false;
    KeyList list;
    // Each line costs a point multiplication: ten thousand keys take a while.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    readKeyList(text, list);
    // Wiped as soon as the list is made and before any box opens, since a box could keep the key
    // text in memory for as long as it stays open.
    cleanseString(text);
    // Restored before checkList, so that its box does not open under the wait cursor; a return
    // added above this line would leave that cursor set.
    QApplication::restoreOverrideCursor();
    if (!checkList(list))
        return false;
    const KeysImport result = wallets.importKeys(walletName, list.keys);
    report(walletName, list, result);
    // A wallet file that could not be written still counts as success, because the keys are in the
    // wallet in memory.
    return result.outcome != KeysImport::Outcome::refused;
}

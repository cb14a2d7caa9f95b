// The kill test's child: imports the keys of a key file, one WIF per line
// from line FIRST on, into a wallet of the data folder under WORKDIR, as the
// Wallet page does, and writes "imported N" after each import has returned.
//
//   KillImporter WORKDIR WALLET PASSWORD KEYFILE FIRST

#include "Wallet/EOSWalletManager.h"
#include "support/KeyText.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 6 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1])))
        return 2;
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString password = QString::fromLocal8Bit(argv[3]);
    QFile keyFile(QString::fromLocal8Bit(argv[4]));
    if (!keyFile.open(QIODevice::ReadOnly))
        return 2;
    const QStringList wifs = QString::fromLatin1(keyFile.readAll()).split('\n', Qt::SkipEmptyParts);
    const int first = QString::fromLatin1(argv[5]).toInt();

    EOSWalletManager manager;
    manager.openAll();
    manager.unlock(name, password);
    if (manager.isLocked(name) || manager.listWallets(state_unlocked).isEmpty())
        return 3;
    for (int i = first; i < wifs.size(); ++i) {
        importKeyText(manager, name, wifs.at(i));
        // Unbuffered, so that a line written is a line the parent reads.
        const QByteArray line = "imported " + QByteArray::number(i) + "\n";
        if (write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size())
            return 4;
    }
    return 0;
}

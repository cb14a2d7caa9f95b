// The create-account kill test's child: creates accounts NAME1, NAME2, ...
// (the names given) one after the other from eosio against the node on
// 127.0.0.1:PORT, each with its keys going into a wallet of the data folder
// under WORKDIR, as the Create-account page does. It writes "trying NAME"
// before each job starts.
//
//   KillCreator WORKDIR WALLET PASSWORD PORT NAME...

#include "Jobs/CreateAccountJob.h"
#include "Wallet/EOSWalletManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 6 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1])))
        return 2;
    const QString wallet = QString::fromLocal8Bit(argv[2]);
    EOSWalletManager wallets(QDir::currentPath() + "/data");
    wallets.openAll();
    wallets.unlock(wallet, QString::fromLocal8Bit(argv[3]));
    if (wallets.isLocked(wallet))
        return 3;
    const NodeAddress node = NodeAddress::fromTyped("127.0.0.1", QString::fromLocal8Bit(argv[4]));
    CreateAccountJob job(wallets, wallets);
    for (int i = 5; i < argc; ++i) {
        const QString name = QString::fromLatin1(argv[i]);
        // Unbuffered, so that a line written is a line the parent reads.
        const QByteArray line = "trying " + name.toLatin1() + "\n";
        if (write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size())
            return 4;
        QEventLoop loop;
        QObject::connect(&job, &NodeJob::finished, &loop, &QEventLoop::quit);
        if (!job.start({node, "eosio", name, wallet}).ok)
            return 5;
        loop.exec();
    }
    return 0;
}

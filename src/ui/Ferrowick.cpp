#include "ui/Ferrowick.h"

#include "Wallet/DataFolderLock.h"
#include "Wallet/EOSWalletManager.h"
#include "Wallet/SaveLeftovers.h"
#include "ui/CommandLine.h"
#include "ui/DataFolder.h"
#include "ui/ErrorBox.h"
#include "ui/MainWindow.h"
#include "ui/SecretServiceKeyring.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

namespace {

constexpr int usageExitCode = 2;

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// 0 once help or the version is printed, the usage code for a fault; -1 to
// go on and run.
int answer(const CommandLine& line)
{
    switch (line.request) {
    case CommandLine::Request::Help:
        print(stdout, helpText());
        return 0;
    case CommandLine::Request::Version:
        print(stdout, versionText());
        return 0;
    case CommandLine::Request::Error:
        print(stderr, "ferrowick: " + line.error + "\nTry 'ferrowick --help'.\n");
        return usageExitCode;
    case CommandLine::Request::Run:
        break;
    }
    return -1;
}

// The chosen folder, ready to hold files; empty once the reason is printed.
QString readyDataFolder(const CommandLine& line)
{
    // The user data location is named after the application.
    QCoreApplication::setApplicationName("ferrowick");
    const QString folder = chooseDataFolder(line, qEnvironmentVariable("FERROWICK_DATA"), QDir::currentPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (folder.isEmpty()) {
        print(stderr, "ferrowick: the desktop names no user data folder; choose one with --data DIR.\n");
        return QString();
    }
    QString why;
    if (!prepareDataFolder(folder, &why)) {
        print(stderr, "ferrowick: cannot use the data folder " + QDir::toNativeSeparators(folder) + ": " + why + ".\n");
        return QString();
    }
    return folder;
}

} // namespace

bool answerHelpOrVersion(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = readCommandLine(arguments);
    if (line.request != CommandLine::Request::Help && line.request != CommandLine::Request::Version)
        return false;
    answer(line);
    return true;
}

int runFerrowick(QApplication& app, const QStringList& arguments)
{
    const CommandLine line = readCommandLine(arguments);
    const int answered = answer(line);
    if (answered >= 0)
        return answered;
    const QString folder = readyDataFolder(line);
    if (folder.isEmpty())
        return 1;

    // Taken before anything in the folder is read; a second process leaves it untouched.
    DataFolderLock lock(folder);
    const DataFolderLock::Result taken = lock.acquire();
    if (taken.status == DataFolderLock::Status::Held) {
        showErrorBox(QMessageBox::Critical,
            "The data folder " + folder + " is in use by " + taken.reason +
                ". Close that Ferrowick first: two working on the same wallets would lose keys.");
        return 1;
    }
    if (taken.status == DataFolderLock::Status::Unavailable) {
        showErrorBox(QMessageBox::Critical,
            "The data folder " + folder + " cannot be locked: " + taken.reason +
                ". Ferrowick does not run without the lock: another Ferrowick could then work on the same wallets "
                "and lose keys.");
        return 1;
    }
    removeSaveLeftovers(folder, lock.takenAt());
    installWalletMessageHook();
    // The one store of this run, handed to the window and through it to the
    // pages and jobs; it outlives the window.
    const std::unique_ptr<EOSWalletManager> store = EOSWalletManager::makeInstance(folder);
    if (!store) {
        print(stderr, "ferrowick: a wallet store is already open in this process.\n");
        return 1;
    }
    EOSWalletManager& wallets = *EOSWalletManager::instance();
    const QString notMoved = wallets.useKeyring(std::make_unique<SecretServiceKeyring>(folder));
    if (!notMoved.isEmpty())
        showErrorBox(QMessageBox::Warning, notMoved);
    Settings settings;
    settings.dataFolder = folder;
    const QString unread = loadSettings(folder, settings);
    if (!unread.isEmpty())
        showErrorBox(QMessageBox::Warning, unread);

    // The Settings page copies the loaded values when the window builds it,
    // so the settings must be read first.
    MainWindow window(settings, wallets);
    window.showOnScreen();
    return app.exec();
}

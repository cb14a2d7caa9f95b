/*
 * Runs the helper program as a child process, takes its "held" line as proof of the lock, and ends
 * it by closing its input, or by force after five seconds.
 */
#include "HolderProcess.h"

HolderProcess::HolderProcess(const QString& folder)
{
    process.start(FOLDER_HOLDER, {folder});
    holding = process.waitForReadyRead(10000) && process.readLine().trimmed() == "held";
}

HolderProcess::~HolderProcess()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.closeWriteChannel();
    if (!process.waitForFinished(5000))
        kill();
}

void HolderProcess::kill()
{
    process.kill();
    process.waitForFinished(5000);
}

#pragma once

#include "Wallet/WalletMessages.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

// What the wallet store told the user, in order.
struct Message {
    WalletMessages::Severity severity;
    QString title;
    QString text;
};

// Records every message while it lives.
class MessageRecorder {
public:
    MessageRecorder()
    {
        WalletMessages::setHandler(
            [this](WalletMessages::Severity severity, const QString& title, const QString& text) {
                messages.append({severity, title, text});
            });
    }
    ~MessageRecorder() { WalletMessages::setHandler(nullptr); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QVector<Message> messages;
};

// A fresh, empty working directory for one test case.
class ScratchWorkingDir {
public:
    ScratchWorkingDir()
        : previous(QDir::currentPath())
    {
        QDir::setCurrent(dir.path());
    }
    ~ScratchWorkingDir() { QDir::setCurrent(previous); }
    ScratchWorkingDir(const ScratchWorkingDir&) = delete;
    ScratchWorkingDir& operator=(const ScratchWorkingDir&) = delete;

    QString path(const QString& relative) const { return dir.filePath(relative); }

private:
    QString previous;
    QTemporaryDir dir;
};

#include <sys/resource.h>

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);
// Permission bits of a file, as stat reports them.
int modeBits(const QString& path);
// Lets writes beyond limit bytes fail; with SIGXFSZ left at its default
// the first such write kills the process instead.
void limitFileSize(rlim_t limit);

// While it lives, writes beyond limit bytes fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved {};
    void (*savedHandler)(int);
};

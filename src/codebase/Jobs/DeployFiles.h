#pragma once

#include "Chain/AbiModel.h"

#include <QByteArray>
#include <QString>

// The two files a deploy sets on an account, read and checked before
// anything is sent; a problem names the file and the reason.

// Larger files are refused unread: no node takes a transaction this big.
constexpr qint64 maxDeployFileSize = qint64(16) << 20;

struct DeployCode {
    bool ok = false;
    QByteArray bytes;
    QString problem;
};

// A WebAssembly module: "\0asm" and version 1 first, as nodes require.
DeployCode readWasmFile(const QString& path);
// The same check on bytes already read; empty when they pass.
QString wasmProblem(const QByteArray& bytes);

struct DeployAbi {
    bool ok = false;
    AbiModel model;
    // The binary form setabi carries.
    QByteArray binary;
    QString problem;
};

// A JSON ABI that keeps the ABI's own rules (abiRuleProblem).
DeployAbi readAbiFile(const QString& path);
DeployAbi abiFromJsonText(const QByteArray& text);

// SHA-256 in lower-case hexadecimal: the code hash and the abi_hash nodes
// name for what was set.
QString sha256Hex(const QByteArray& bytes);

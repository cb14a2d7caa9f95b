/*
 * Turns the files of a contract into the bytes a deploy sends, or into a reason why they cannot be
 * used. Both readers go through readWhole, whose problems name the path already. The content
 * checks, wasmProblem and abiFromJsonText, know no path and return a bare clause, which the
 * readers put after the file name. Nothing is kept between calls.
 */
#include "Jobs/DeployFiles.h"

#include "Chain/AbiDigest.h"
#include "Chain/AbiRules.h"
#include "Crypto/Sha256.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct FileBytes {
    bool ok = false;
    QByteArray bytes;
    QString problem;
};

FileBytes readWhole(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {false, {}, QString("%1 is not a file.").arg(path)};
    if (info.size() > maxDeployFileSize)
        return {false, {},
            QString("%1 holds %2 bytes, more than the %3 a deploy reads.")
                .arg(path)
                .arg(info.size())
                .arg(maxDeployFileSize)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, {}, QString("%1 could not be read: %2.").arg(path, file.errorString())};
    return {true, file.read(maxDeployFileSize + 1), QString()};
}

} // namespace

QString wasmProblem(const QByteArray& bytes)
{
    // The lengths are given because these values hold zero bytes: built from the literal alone,
    // magic would end before its first byte, and startsWith would accept any content.
    static const QByteArray magic("\0asm", 4);
    static const QByteArray version("\1\0\0\0", 4);
    if (bytes.isEmpty())
        return "it is empty";
    // Tested before the length, so that a short file of another kind is told about its start:
    // "<html" gives 3c 68 74 6d. A 6-byte file that does begin with the magic number gets past
    // this and is refused for its length.
    if (!bytes.startsWith(magic))
        return QString("it does not start with the WebAssembly magic number 00 61 73 6d (\\0asm) but with %1")
            .arg(QString::fromLatin1(bytes.left(4).toHex(' ')));
    if (bytes.size() < 8)
        return QString("it is %1 bytes, shorter than a WebAssembly header (8)").arg(bytes.size());
    if (bytes.mid(4, 4) != version)
        return QString("its WebAssembly version is %1, not 1 (01 00 00 00)")
            .arg(QString::fromLatin1(bytes.mid(4, 4).toHex(' ')));
    return QString();
}

DeployCode readWasmFile(const QString& path)
{
    const FileBytes read = readWhole(path);
    if (!read.ok)
        return {false, {}, read.problem};
    const QString problem = wasmProblem(read.bytes);
    if (!problem.isEmpty())
        return {false, {}, QString("%1 is not WebAssembly: %2.").arg(path, problem)};
    return {true, read.bytes, QString()};
}

DeployAbi abiFromJsonText(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (document.isNull())
        return {false, {}, {}, QString("it is not JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset)};
    if (!document.isObject())
        return {false, {}, {}, "it is JSON but not an object with the ABI's lists"};
    const AbiModelResult model = abiModelFromJson(document.object());
    if (!model.ok)
        return {false, {}, {}, model.error};
    // The rules are checked before abiBinary runs, so a model that breaks them is never packed.
    const QString broken = abiRuleProblem(model.model);
    if (!broken.isEmpty())
        return {false, {}, {}, broken};
    return {true, model.model, abiBinary(model.model), QString()};
}

DeployAbi readAbiFile(const QString& path)
{
    const FileBytes read = readWhole(path);
    // This problem has the path in it, so it goes out as it is; only those of abiFromJsonText get
    // the path put before them.
    if (!read.ok)
        return {false, {}, {}, read.problem};
    DeployAbi abi = abiFromJsonText(read.bytes);
    if (!abi.ok)
        abi.problem = QString("%1 is not an ABI: %2.").arg(path, abi.problem);
    return abi;
}

QString sha256Hex(const QByteArray& bytes)
{
    uint8_t digest[32];
    sha256_Raw(bytes.constData(), static_cast<uint64_t>(bytes.size()), digest);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), 32).toHex());
}

#pragma once

#include "Chain/AbiModel.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// The digest of each contract's ABI that a job signed with, per chain id,
// kept across runs as ssh keeps host keys: a node that serves another ABI
// for the same contract (fields swapped, say) would have Ferrowick sign
// bytes the chain reads differently, so the user sees the change first.
struct AbiPin {
    QString digest;
    QDateTime firstSeen;
    QDateTime lastSeen;
    // The actions' types and the structs' fields, to tell what changed.
    QJsonObject shape;
};

class AbiPins {
public:
    // The file's name in the data folder.
    static const char* const fileName;
    // The most the file may hold; a larger one is refused, not read.
    static constexpr qint64 maxFileSize = qint64(4) << 20;

    // Reads the pins from path and saves every change there. A file that is
    // damaged, too large or not a regular file is refused: refusal() names
    // why and the file is never written over. Without a file the pins last
    // for the session.
    void useFile(const QString& path);
    // Why no ABI may be checked now; empty when they may.
    QString refusal() const { return refused; }

    std::optional<AbiPin> known(const QString& chainId, const QString& contract) const;
    // Keeps the digest as the one seen at now (first seen now when it is new
    // or another than before) and saves; the reason when saving failed.
    QString remember(const QString& chainId, const QString& contract, const QString& digest, const QJsonObject& shape,
        const QDateTime& now);

private:
    QString save() const;

    QString path;
    QString refused;
    QHash<QString, QHash<QString, AbiPin>> byChain;
};

// The actions' argument types and the structs' fields of an ABI, compact.
QJsonObject abiShape(const AbiModel& model);
// What changed from one shape to the other, in words, a line each: actions,
// structs and fields added, removed, retyped or reordered.
QStringList abiShapeChanges(const QJsonObject& before, const QJsonObject& now);

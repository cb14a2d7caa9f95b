#pragma once

#include "Chain/Abi.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The ABIs and the table of cases the ABI tests share: rows.json and the
// binary ABIs, written by make_rows.js with the Antelope library.
namespace AbiFixtures {

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString abiPath(const QString& name)
{
    if (name == "token")
        return QStringLiteral(FERROWICK_DEVNODE_ABI_DIR "/eosio.token.abi.json");
    if (name == "eosio")
        return QStringLiteral(FERROWICK_DEVNODE_ABI_DIR "/eosio.abi.json");
    if (name == "template")
        return QStringLiteral(FERROWICK_ABI_TEST_DIR "/template.abi.json");
    return QStringLiteral(FERROWICK_ABI_TEST_DIR "/test.abi.json");
}

inline Abi loadJson(const QString& name)
{
    return Abi::fromJson(QJsonDocument::fromJson(readFile(abiPath(name))).object()).abi;
}

// The binary form of test.abi.json or eosio.token.abi.json.
inline QByteArray binaryAbi(const QString& name)
{
    const QString file = name == "token" ? "eosio.token.abi.hex" : "test.abi.hex";
    return QByteArray::fromHex(readFile(QStringLiteral(FERROWICK_ABI_TEST_DIR "/") + file).trimmed());
}

inline QJsonArray caseRows()
{
    return QJsonDocument::fromJson(readFile(QStringLiteral(FERROWICK_ABI_TEST_DIR "/rows.json"))).array();
}

// levels structs s0 ... s(levels-1), each with two fields of the next, the
// last with two fields of leaf; action "boom" takes s0. A few kilobytes of
// ABI whose value has 2^levels leaves.
inline Abi explodingAbi(int levels, const QString& leaf)
{
    QJsonArray structs {QJsonObject {{"name", "empty"}, {"base", ""}, {"fields", QJsonArray()}}};
    for (int i = 0; i < levels; ++i) {
        const QString next = i + 1 < levels ? QString("s%1").arg(i + 1) : leaf;
        const QJsonArray fields {
            QJsonObject {{"name", "a"}, {"type", next}}, QJsonObject {{"name", "b"}, {"type", next}}};
        structs.append(QJsonObject {{"name", QString("s%1").arg(i)}, {"base", ""}, {"fields", fields}});
    }
    const QJsonObject abi {{"version", "eosio::abi/1.1"}, {"structs", structs},
        {"actions", QJsonArray {QJsonObject {{"name", "boom"}, {"type", "s0"}, {"ricardian_contract", ""}}}}};
    return Abi::fromJson(abi).abi;
}

// A JSON value as compact text, so rows compare and print exactly.
inline QString jsonText(const QJsonValue& value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace AbiFixtures

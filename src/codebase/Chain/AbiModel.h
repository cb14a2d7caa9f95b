#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// A contract's ABI as the chain stores it, before any type is resolved:
// what get_abi returns as JSON and get_raw_abi as binary.
struct AbiField {
    QString name;
    QString type;
};

struct AbiStruct {
    QString name;
    QString base;
    QVector<AbiField> fields;
};

struct AbiAlias {
    QString newTypeName;
    QString type;
};

struct AbiAction {
    QString name;
    QString type;
    QString ricardianContract;
};

struct AbiTable {
    QString name;
    QString indexType;
    QStringList keyNames;
    QStringList keyTypes;
    QString type;
};

struct AbiClause {
    QString id;
    QString body;
};

struct AbiVariant {
    QString name;
    QStringList types;
};

// An error code a contract's assertions use, and its text.
struct AbiErrorMessage {
    quint64 code = 0;
    QString message;
};

// A tagged run of bytes an ABI version after 1.x may read.
struct AbiExtension {
    quint16 tag = 0;
    QByteArray data;
};

struct AbiActionResult {
    QString name;
    QString resultType;
};

struct AbiModel {
    QString version;
    QVector<AbiAlias> types;
    QVector<AbiStruct> structs;
    QVector<AbiAction> actions;
    QVector<AbiTable> tables;
    // Kept for the ABI's digest and for setting it on an account: they do
    // not change how data packs.
    QVector<AbiClause> ricardianClauses;
    QVector<AbiErrorMessage> errorMessages;
    QVector<AbiExtension> abiExtensions;
    QVector<AbiVariant> variants;
    QVector<AbiActionResult> actionResults;
};

struct AbiModelResult {
    bool ok = false;
    AbiModel model;
    QString error;
};

// The "abi" object of a get_abi reply. Missing lists read as empty; a list
// or member of the wrong JSON type is an error naming where it is.
AbiModelResult abiModelFromJson(const QJsonObject& abi);
// The bytes of get_raw_abi's "abi" after base64 decoding. Variants and
// action results may be absent at the end, as older ABIs leave them out.
AbiModelResult abiModelFromBinary(const QByteArray& bytes);

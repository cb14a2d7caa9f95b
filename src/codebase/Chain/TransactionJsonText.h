#pragma once

#include <QByteArray>

class IndentedJson;
class PackedTransaction;
class SignedTransaction;

// The JSON of a transaction and of a packed transaction written as text
// directly: the members and layout of QJsonDocument(toJson()).toJson(
// QJsonDocument::Indented), without the QJsonObject between. A transaction
// of many actions is a large body, written on every push.

// The value of SignedTransaction::toJson(), at the writer's place.
void writeTransactionJson(IndentedJson& json, const SignedTransaction& transaction);

// The whole text of PackedTransaction::toJson(): the push_transaction body.
QByteArray packedTransactionText(const PackedTransaction& packed);

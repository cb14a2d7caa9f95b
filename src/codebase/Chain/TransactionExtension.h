#pragma once

#include "Chain/ISerializer.h"

#include <QJsonValue>

#include <vector>

// An element of a transaction's extension list; transactions built here
// never carry one, but a transaction read from JSON may.
class TransactionExtension final : public ISerializer {
public:
    // type (2 bytes), then data with its length as a variable-length integer.
    void serialize(EOSByteWriter* writer) const override;
    // {"type": number, "data": hexadecimal text}, as nodes write it.
    QJsonValue toJson() const;
    // Reads the object toJson writes; a type outside 0 to 65535 reads as 0.
    void fromJson(const QJsonValue& json);

    unsigned short type = 0;
    std::vector<unsigned char> data;
};

#pragma once

#include "Chain/Action.h"
#include "Chain/TransactionExtension.h"
#include "Chain/TransactionHeader.h"

#include <vector>

// A header with its context-free actions, actions and extensions.
class Transaction : public TransactionHeader {
public:
    Transaction() = default;

    void addAction(const Action& action);
    void setActions(const std::vector<Action>& actions);

    // Header; context-free actions, actions and extensions, each list led
    // by its count.
    void serialize(EOSByteWriter* writer) const override;
    // The header object with "context_free_actions", "actions" and
    // "transaction_extensions".
    QJsonValue toJson() const override;
    // Actions and extensions read are appended, then the header is read.
    void fromJson(const QJsonValue& json) override;

    std::vector<Action> context_free_actions;
    std::vector<Action> actions;
    std::vector<TransactionExtension> transaction_extensions;
};

#pragma once

#include "Jobs/NodeJob.h"

#include <QByteArray>
#include <QString>

// The Account page's get_account query, a job of one stage: the reply comes
// through replyReceived (section 0), an error reply too, and finished() says
// whether the node sent an account.
class AccountQuery : public NodeJob {
    Q_OBJECT

public:
    explicit AccountQuery(QObject* parent = nullptr);

    // Sends {"account_name": name} and returns the body, indented; nothing is
    // sent while a query runs.
    QByteArray send(const NodeAddress& node, const QString& name);
};

#pragma once

#include <QString>
#include <QStringList>

// The authorization of an action as the user writes it: "actor" (which
// means actor@active), "actor@permission", or a comma-separated list of
// them.
struct Authorizations {
    // Each as "actor@permission", in the order written.
    QStringList levels;
    // Empty when every entry was read; else what is wrong with which one.
    QString problem;
};

Authorizations readAuthorizations(const QString& text);

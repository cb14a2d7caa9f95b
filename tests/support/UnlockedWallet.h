#pragma once

#include <QString>
#include <QStringList>

// A new wallet of the process's wallet manager, left unlocked, holding the
// given private keys; returns its password.
QString unlockedWallet(const QString& name, const QStringList& wifs);

// The saved-passwords reader (EOSWalletManager::loadPasswords, run by the
// manager's constructor) on any data/password file. The passwords it read,
// saved again and read by a new manager, must be the same for every name the
// file gives.

#include "FuzzWorkDir.h"
#include "Wallet/EOSWalletManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

namespace {

// The first member name of every object in the file's array.
QStringList namesIn(const QByteArray& text)
{
    QStringList names;
    for (const QJsonValue& element : QJsonDocument::fromJson(text).array()) {
        const QJsonObject entry = element.toObject();
        if (!entry.isEmpty())
            names.append(entry.begin().key());
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!QDir().mkpath(fuzzWorkDir() + "/data") || !QDir::setCurrent(fuzzWorkDir()))
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    writeFuzzFile("data/password", text.constData(), text.size());

    EOSWalletManager first;
    first.savePasswords();
    EOSWalletManager second;
    for (const QString& name : namesIn(text)) {
        if (first.getPassword(name) != second.getPassword(name))
            abort();
    }
    return 0;
}

/*
 * Searches request bodies in two ways: by the shape and checksum of a WIF, which finds keys nobody
 * listed, and by the known secrets. Each finding is given as path and text, so a known WIF can
 * appear twice.
 */
#include "support/SecretsSent.h"

#include "Crypto/EosKey.h"

#include <QRegularExpression>

QStringList secretsSent(const QList<LoopbackHttpServer::Request>& requests, const QStringList& known)
{
    // A WIF standing on its own whose checksum holds: the same shape also
    // turns up by chance inside the Base58 of a signature text.
    const QRegularExpression wifShape(
        "(?<![1-9A-HJ-NP-Za-km-z])5[HJK][1-9A-HJ-NP-Za-km-z]{49}(?![1-9A-HJ-NP-Za-km-z])");
    QStringList secrets;
    for (const QString& secret : known) {
        secrets << secret;
        // Empty for a secret that is no WIF, such as a password, which is then sought only as
        // written.
        const SecretBytes raw = eos_key::get_private_key_by_wif(secret.toStdString());
        if (!raw.empty())
            secrets << QByteArray(reinterpret_cast<const char*>(raw.data()), int(raw.size())).toHex();
    }
    QStringList found;
    for (const LoopbackHttpServer::Request& request : requests) {
        const QString body = QString::fromUtf8(request.body);
        for (auto match = wifShape.globalMatch(body); match.hasNext();) {
            const QString wif = match.next().captured();
            if (!eos_key::get_private_key_by_wif(wif.toStdString()).empty())
                found << request.path + ": " + wif;
        }
        for (const QString& secret : secrets) {
            // An empty secret would match every body. Ignoring case also finds hexadecimal in
            // capitals.
            if (!secret.isEmpty() && body.contains(secret, Qt::CaseInsensitive))
                found << request.path + ": " + secret;
        }
    }
    return found;
}

// Writes chain objects made by this library as JSON lines, for
// antelope_check.js to decode and check with the Antelope library:
// transactions built from a get_info reply with their bytes, signing
// pre-image and signatures, newaccount arguments, and names.
//
// Usage: chain_antelope_vectors [seed]

#include "Chain/ChainManager.h"
#include "Chain/EOSByteWriter.h"
#include "Chain/EOSNewAccount.h"
#include "Chain/PackedTransaction.h"
#include "Chain/Utils.h"
#include "Crypto/EosKey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cstdio>

namespace {
// A character's index is its five-bit value in a name: the dot is 0, the digits 1 to 5, the
// letters 6 to 31. The array also holds a closing null, so draws are bounded by 32, not by its
// size.
const char nameAlphabet[] = ".12345abcdefghijklmnopqrstuvwxyz";

QString hex(const std::vector<unsigned char>& bytes)
{
    // The result holds the hex digits as bytes, so its length is passed along rather than relying
    // on a closing null.
    const std::vector<unsigned char> text = Utils::convertBytesToHexStr(bytes);
    return QString::fromLatin1(reinterpret_cast<const char*>(text.data()), static_cast<int>(text.size()));
}

void writeLine(const QJsonObject& line)
{
    // Compact output has no line breaks, which keeps each object on one line.
    std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
}

// A name of 1 to 12 characters that does not end in a dot: exact both ways.
std::string randomName(QRandomGenerator& random)
{
    // The upper bound is exclusive, hence 13 for at most 12 characters. A thirteenth would have
    // only four bits and could not hold every letter.
    std::string name(random.bounded(1, 13), '.');
    for (char& c : name)
        c = nameAlphabet[random.bounded(32)];
    // Indexes 6 to 31 are the letters. A dot at the end would be zero bits, the same as no
    // character, and would be lost when the name is printed.
    name.back() = nameAlphabet[random.bounded(6, 32)];
    return name;
}

std::string randomHex(QRandomGenerator& random, int bytes)
{
    // Both cases are mixed so that decoding is tried with each; zero bytes give empty text.
    static const char digits[] = "0123456789abcdefABCDEF";
    std::string text(2 * bytes, '0');
    for (char& c : text)
        c = digits[random.bounded(22)];
    return text;
}

// A head block time between 1970 and 2100, with or without milliseconds.
QString randomBlockTime(QRandomGenerator& random)
{
    // 4102444800 is the first second of 2100, so the remainder stays below it.
    const auto seconds = qint64(random.generate64() % 4102444800u);
    const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    const QString text = time.toString("yyyy-MM-ddTHH:mm:ss");
    // Second 5 gives 1970-01-01T00:00:05 alone, with .000 or with .500.
    const int form = random.bounded(3);
    return form == 0 ? text : text + (form == 1 ? ".000" : ".500");
}

QJsonObject transactionLine(QRandomGenerator& random)
{
    const QJsonObject info {{"head_block_id", QString::fromStdString(randomHex(random, 32))},
        {"head_block_time", randomBlockTime(random)}, {"head_block_num", 1}};
    const std::string contract = randomName(random);
    const std::string action = randomName(random);
    // From 0 to 299 bytes, so the length prefix takes one byte below 128 and two from there on.
    const std::string data = randomHex(random, random.bounded(300));
    std::vector<std::string> permissions = ChainManager::getActivePermission(randomName(random));
    for (int n = random.bounded(3); n > 0; --n)
        permissions.push_back(randomName(random) + "@" + randomName(random));

    SignedTransaction t =
        ChainManager::createTransaction(contract, action, data, permissions, QJsonDocument(info).toJson());
    // The other half keep the values createTransaction gave. These must be set before signing,
    // because the signature covers them.
    if (random.bounded(2) == 1) {
        t.setNetUsageWords(random.generate());
        t.setKcpuUsage(random.bounded(256));
        t.delay_sec = random.generate();
    }
    // Half the lines sign over the all-zero id, half over a node's own.
    const TypeChainId chainId = random.bounded(2) == 0 ? TypeChainId() : *TypeChainId::fromHex(randomHex(random, 32));
    // The key takes nothing from the generator, so the seed does not decide it or the signatures.
    const eos_key key;
    // One or two signatures, both by the same key, so the line needs only one public key.
    for (int n = random.bounded(1, 3); n > 0; --n)
        t.sign(key.private_key, chainId);

    QJsonArray permissionTexts;
    for (const std::string& p : permissions)
        permissionTexts.append(QString::fromStdString(p));
    EOSByteWriter writer;
    t.serialize(&writer);
    // A double holds any 32-bit number exactly, so the casts lose nothing.
    return {{"kind", "transaction"}, {"info", info}, {"contract", QString::fromStdString(contract)},
        {"action", QString::fromStdString(action)}, {"data", QString::fromStdString(data)},
        {"permissions", permissionTexts}, {"net_usage_words", double(t.max_net_usage_words)},
        {"kcpu_usage", double(t.max_kcpu_usage)}, {"delay_sec", double(t.delay_sec)}, {"bytes", hex(writer.toBytes())},
        {"chain_id", QString::fromStdString(chainId.toHex())}, {"preimage", hex(t.getDigestForSignature(chainId))},
        {"packed", PackedTransaction(t, "none").toJson()}, {"public_key", QString::fromStdString(key.eos_public_key)},
        {"signatures", t.toJson().toObject().value("signatures")}};
}

QJsonObject newAccountLine(QRandomGenerator& random)
{
    const std::string creator = randomName(random);
    const std::string name = randomName(random);
    const eos_key owner;
    const eos_key active;
    // The owner key is also the last argument, so the line lists just two keys.
    const EOSNewAccount account(creator, name, owner.eos_public_key, active.eos_public_key, owner.eos_public_key);
    // This is hex text already; passing it through hex() would encode it twice.
    const std::vector<unsigned char> text = account.dataAsHex();
    return {{"kind", "newaccount"}, {"creator", QString::fromStdString(creator)},
        {"name", QString::fromStdString(name)}, {"owner", QString::fromStdString(owner.eos_public_key)},
        {"active", QString::fromStdString(active.eos_public_key)},
        {"data", QString::fromLatin1(reinterpret_cast<const char*>(text.data()), int(text.size()))}};
}

// Any printable ASCII text up to 14 characters, mostly from the alphabet.
QJsonObject nameLine(QRandomGenerator& random)
{
    // Lengths run from 0 to 14, so empty text and text longer than the 13 characters a name can
    // hold both occur.
    std::string text(random.bounded(15), '.');
    for (char& c : text)
        c = random.bounded(4) == 0 ? char(random.bounded(0x20, 0x7F)) : nameAlphabet[random.bounded(32)];
    // Text and printed form are both written, since they need not match for such input.
    const TypeName name(text);
    EOSByteWriter writer;
    name.serialize(&writer);
    return {{"kind", "name"}, {"text", QString::fromStdString(text)}, {"bytes", hex(writer.toBytes())},
        {"printed", QString::fromStdString(name.to_string())}};
}
} // namespace

int main(int argc, char** argv)
{
    bool given = false;
    // The flag tells a given seed of 0 from a missing, malformed or too large argument, each of
    // which leads to a random seed.
    quint32 seed = argc > 1 ? QByteArray(argv[1]).toUInt(&given) : 0;
    if (!given)
        seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    // Written first, so that a run's names and transaction fields can be drawn again by passing it
    // as the argument.
    writeLine({{"kind", "seed"}, {"seed", double(seed)}});
    // All the loops draw from one generator, so changing a count or the order changes every later
    // line for the same seed.
    for (int i = 0; i < 60; ++i)
        writeLine(transactionLine(random));
    for (int i = 0; i < 30; ++i)
        writeLine(newAccountLine(random));
    for (int i = 0; i < 300; ++i)
        writeLine(nameLine(random));
    return 0;
}

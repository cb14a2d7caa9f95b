// Writes, for antelope_abi_check.js, what this library makes of every row
// of rows.json: the bytes it packs the row's JSON into, by the JSON ABI and
// by the binary ABI the script made with the Antelope library, and the JSON
// it unpacks those bytes into. One JSON line per row, then one per action
// template that packs, as a row of the action's type.
//
// Usage: abi_vectors <rows.json> <abi name>=<binary ABI hex file>...

#include "AbiFixtures.h"
#include "Chain/AbiSerializer.h"
#include "Chain/AbiTemplate.h"

#include <cstdio>

namespace {
void writeLine(const QJsonObject& line)
{
    std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
}

// The templates of the ABI's actions that pack, each as a row of its type.
QJsonArray templateRows(const QString& name, const Abi& abi)
{
    QJsonArray rows;
    for (const AbiAction& action : abi.model().actions) {
        const QJsonValue json = QJsonDocument::fromJson(abiActionTemplate(abi, action.name).text.toUtf8()).object();
        if (abiPackAction(abi, action.name, json).ok)
            rows.append(QJsonObject {{"abi", name}, {"type", action.type}, {"json", json}});
    }
    return rows;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    QHash<QString, Abi> abis {{"test", AbiFixtures::loadJson("test")}, {"token", AbiFixtures::loadJson("token")},
        {"eosio", AbiFixtures::loadJson("eosio")}, {"template", AbiFixtures::loadJson("template")}};
    QHash<QString, Abi> binaryAbis;
    for (int i = 2; i < argc; ++i) {
        const QList<QByteArray> pair = QByteArray(argv[i]).split('=');
        const QByteArray hex = AbiFixtures::readFile(QString::fromLocal8Bit(pair.value(1))).trimmed();
        const AbiLoad loaded = Abi::fromBinary(QByteArray::fromHex(hex));
        if (!loaded.ok) {
            std::fprintf(stderr, "%s: %s\n", pair.value(0).constData(), qPrintable(loaded.error));
            return 1;
        }
        binaryAbis.insert(QString::fromLatin1(pair.value(0)), loaded.abi);
    }
    QJsonArray rows = QJsonDocument::fromJson(AbiFixtures::readFile(QString::fromLocal8Bit(argv[1]))).array();
    for (const QString& name : {QStringLiteral("token"), QStringLiteral("template")}) {
        for (const QJsonValue& row : templateRows(name, abis[name]))
            rows.append(row);
    }
    for (const QJsonValue& row : rows) {
        const QJsonObject r = row.toObject();
        const QString abi = r["abi"].toString();
        const QString type = r["type"].toString();
        const AbiPacked packed = abiPackType(abis[abi], type, r["json"]);
        const AbiUnpacked unpacked = abiUnpackType(abis[abi], type, packed.bytes);
        QJsonObject line {{"abi", abi}, {"type", type}, {"json", r["json"]}, {"hex", QString(packed.bytes.toHex())},
            {"error", packed.error + unpacked.error}, {"unpacked", unpacked.value}};
        if (binaryAbis.contains(abi))
            line.insert("hexByBinaryAbi", QString(abiPackType(binaryAbis[abi], type, r["json"]).bytes.toHex()));
        writeLine(line);
    }
    return 0;
}

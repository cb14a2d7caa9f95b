/*
 * Builds an AbiModel from an ABI given as JSON, checking the JSON type of each member it reads.
 * One JsonAbiReader serves the whole conversion and holds the first error with its place, such as
 * structs[2].name. Its getters return a default on failure, so a lambda runs on to the end of its
 * member, while the loops over the top-level lists stop before the next one. The version's prefix
 * is tested last, and a model is handed back only if no error was kept.
 */
#include "Chain/AbiModel.h"

#include <QJsonArray>

namespace {
// Reads one ABI list member after another; the first problem stops it and
// is kept with the place it was found.
class JsonAbiReader {
public:
    QString error;

    // A missing key reads as an empty string; null or another JSON type is an error.
    QString text(const QJsonObject& object, const char* key, const QString& where)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isString())
            fail(where + "." + key, "expected a string");
        return value.toString();
    }

    // Unlike text(), this accepts null and reads it as an empty list, the same as a missing key. A
    // wrong type is reported and also gives an empty list, so a loop over the result does nothing.
    QJsonArray list(const QJsonObject& object, const char* key, const QString& where)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull() && !value.isArray())
            fail(where.isEmpty() ? QString(key) : where + "." + key, "expected an array");
        return value.toArray();
    }

    QStringList texts(const QJsonObject& object, const char* key, const QString& where)
    {
        QStringList out;
        const QJsonArray items = list(object, key, where);
        for (int i = 0; i < items.size() && error.isEmpty(); ++i) {
            if (!items[i].isString())
                fail(QString("%1.%2[%3]").arg(where, key).arg(i), "expected a string");
            // A bad entry is still appended, as an empty string, before the loop stops; the kept
            // error makes abiModelFromJson drop the model.
            out.append(items[i].toString());
        }
        return out;
    }

    // A uint64 as nodes write it: a JSON number that a double holds exactly,
    // or its decimal digits as a string.
    quint64 unsigned64(const QJsonObject& object, const char* key, const QString& where)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        // Stays false for a missing key or another JSON type, so this member is required, unlike
        // those read by text().
        bool ok = false;
        quint64 out = 0;
        if (value.isString()) {
            out = value.toString().toULongLong(&ok, 10);
        } else if (value.isDouble()) {
            const double number = value.toDouble();
            // The range is tested before the cast, which is undefined for a double that does not
            // fit. The last test refuses fractions: 1.5 becomes 1 and no longer matches.
            ok = number >= 0 && number <= 9007199254740992.0 && number == double(quint64(number));
            out = ok ? quint64(number) : 0;
        }
        if (!ok)
            fail(where + "." + key, "expected an unsigned 64-bit integer (beyond 2^53 as a string)");
        return out;
    }

    // An ABI extension as nodes write the pair: [tag, "hex bytes"].
    AbiExtension extension(const QJsonValue& value, const QString& where)
    {
        const QJsonArray pair = value.toArray();
        // Both a wrong length and a tag that is not a number end up as -1, which fails the range
        // test below.
        const double tag = pair.size() == 2 ? pair[0].toDouble(-1) : -1;
        const QString hex = pair.size() == 2 ? pair[1].toString() : QString();
        const QByteArray data = QByteArray::fromHex(hex.toLatin1());
        // Compared before any cast: a tag out of range does not fit one.
        const bool tagFits = tag >= 0 && tag <= 65535 && tag == double(int(tag));
        // fromHex skips characters that are not hexadecimal, so the bytes are written out again
        // and compared: "zz" gives no bytes and does not match. pair[1] is reached only when there
        // are two entries, as another length has already failed tagFits.
        if (!value.isArray() || !tagFits || !pair[1].isString() || hex.size() % 2 != 0 ||
            data.toHex() != hex.toLower().toLatin1()) {
            fail(where, "expected a pair of a tag from 0 to 65535 and hexadecimal bytes");
            return {};
        }
        return {quint16(tag), data};
    }

    // Calls read(object, where) for each member of the list, which must be
    // objects.
    template<typename Read> void each(const QJsonObject& abi, const char* key, Read read)
    {
        const QJsonArray items = list(abi, key, QString());
        for (int i = 0; i < items.size() && error.isEmpty(); ++i) {
            const QString where = QString("%1[%2]").arg(key).arg(i);
            if (!items[i].isObject())
                fail(where, "expected an object");
            else
                read(items[i].toObject(), where);
        }
    }

private:
    void fail(const QString& where, const char* what)
    {
        if (error.isEmpty())
            error = QString("ABI %1: %2").arg(where, what);
    }
};
} // namespace

AbiModelResult abiModelFromJson(const QJsonObject& abi)
{
    JsonAbiReader r;
    AbiModel m;
    m.version = r.text(abi, "version", "ABI");
    // Braced initialisers are evaluated left to right, so when several members are bad the error
    // kept is that of the first in this order.
    r.each(abi, "types", [&](const QJsonObject& o, const QString& w) {
        m.types.append({r.text(o, "new_type_name", w), r.text(o, "type", w)});
    });
    r.each(abi, "structs", [&](const QJsonObject& o, const QString& w) {
        AbiStruct s {r.text(o, "name", w), r.text(o, "base", w), {}};
        for (const QJsonValue& field : r.list(o, "fields", w)) {
            if (!field.isObject() && r.error.isEmpty())
                r.error = QString("ABI %1.fields: expected objects").arg(w);
            // An entry that is no object becomes an empty one in toObject(), and its members then
            // read as empty strings without an error of their own.
            s.fields.append({r.text(field.toObject(), "name", w), r.text(field.toObject(), "type", w)});
        }
        m.structs.append(s);
    });
    r.each(abi, "actions", [&](const QJsonObject& o, const QString& w) {
        m.actions.append({r.text(o, "name", w), r.text(o, "type", w), r.text(o, "ricardian_contract", w)});
    });
    r.each(abi, "tables", [&](const QJsonObject& o, const QString& w) {
        m.tables.append({r.text(o, "name", w), r.text(o, "index_type", w), r.texts(o, "key_names", w),
            r.texts(o, "key_types", w), r.text(o, "type", w)});
    });
    r.each(abi, "ricardian_clauses", [&](const QJsonObject& o, const QString& w) {
        m.ricardianClauses.append({r.text(o, "id", w), r.text(o, "body", w)});
    });
    r.each(abi, "error_messages", [&](const QJsonObject& o, const QString& w) {
        m.errorMessages.append({r.unsigned64(o, "error_code", w), r.text(o, "error_msg", w)});
    });
    // Extensions are pairs in an array, not objects, so each() would refuse them.
    const QJsonArray extensions = r.list(abi, "abi_extensions", QString());
    for (int i = 0; i < extensions.size() && r.error.isEmpty(); ++i)
        m.abiExtensions.append(r.extension(extensions[i], QString("abi_extensions[%1]").arg(i)));
    r.each(abi, "variants", [&](const QJsonObject& o, const QString& w) {
        m.variants.append({r.text(o, "name", w), r.texts(o, "types", w)});
    });
    r.each(abi, "action_results", [&](const QJsonObject& o, const QString& w) {
        m.actionResults.append({r.text(o, "name", w), r.text(o, "result_type", w)});
    });
    // A missing version is an empty string by now and is refused here. An earlier error takes
    // precedence, since it names the exact place.
    if (r.error.isEmpty() && !m.version.startsWith(QLatin1String("eosio::abi/1.")))
        r.error = QString("ABI version \"%1\" is not eosio::abi/1.x").arg(m.version.left(40));
    if (!r.error.isEmpty())
        return {false, AbiModel(), r.error};
    return {true, m, QString()};
}

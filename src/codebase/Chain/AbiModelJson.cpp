#include "Chain/AbiModel.h"

#include <QJsonArray>

namespace {
// Reads one ABI list member after another; the first problem stops it and
// is kept with the place it was found.
class JsonAbiReader {
public:
    QString error;

    QString text(const QJsonObject& object, const char* key, const QString& where)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isString())
            fail(where + "." + key, "expected a string");
        return value.toString();
    }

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
            out.append(items[i].toString());
        }
        return out;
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
    r.each(abi, "types", [&](const QJsonObject& o, const QString& w) {
        m.types.append({r.text(o, "new_type_name", w), r.text(o, "type", w)});
    });
    r.each(abi, "structs", [&](const QJsonObject& o, const QString& w) {
        AbiStruct s {r.text(o, "name", w), r.text(o, "base", w), {}};
        for (const QJsonValue& field : r.list(o, "fields", w)) {
            if (!field.isObject() && r.error.isEmpty())
                r.error = QString("ABI %1.fields: expected objects").arg(w);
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
    r.each(abi, "variants", [&](const QJsonObject& o, const QString& w) {
        m.variants.append({r.text(o, "name", w), r.texts(o, "types", w)});
    });
    r.each(abi, "action_results", [&](const QJsonObject& o, const QString& w) {
        m.actionResults.append({r.text(o, "name", w), r.text(o, "result_type", w)});
    });
    if (r.error.isEmpty() && !m.version.startsWith(QLatin1String("eosio::abi/1.")))
        r.error = QString("ABI version \"%1\" is not eosio::abi/1.x").arg(m.version.left(40));
    if (!r.error.isEmpty())
        return {false, AbiModel(), r.error};
    return {true, m, QString()};
}

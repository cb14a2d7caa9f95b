/*
 * Checks a whole ABI model and returns the first problem as text, or an empty string. Loading the
 * model covers the type rules; the names of tables and action results and the error codes, which
 * need no type lookup, are then checked here.
 */
#include "Chain/AbiRules.h"

#include "Chain/Abi.h"
#include "Chain/AbiText.h"
#include "Chain/TypeName.h"

#include <QSet>

namespace {

// A name is written as a uint64: one the chain reads back as another would
// be set under that other name.
bool isChainName(const QString& text)
{
    if (text.size() > 13)
        return false;
    const std::string latin = text.toStdString();
    return TypeName::long_name_to_string(static_cast<long long>(TypeName::name_string_to_long(latin))) == latin;
}

// Reports the first bad name in list order. Validity is tested before repetition, so an invalid
// name that occurs twice is reported as invalid.
QString namesProblem(const QStringList& names, const char* what)
{
    QSet<QString> seen;
    for (const QString& name : names) {
        if (!isChainName(name))
            return QString("%1 %2 is not a valid name").arg(what, quotedText(name));
        if (seen.contains(name))
            return QString("%1 %2 is defined twice").arg(what, quotedText(name));
        seen.insert(name);
    }
    return QString();
}

} // namespace

QString abiRuleProblem(const AbiModel& model)
{
    // Loaded only for its verdict; the type table it builds is dropped on return.
    const AbiLoad load = Abi::fromModel(model);
    if (!load.ok)
        return load.error;
    QStringList tables;
    for (const AbiTable& table : model.tables)
        tables << table.name;
    QStringList results;
    for (const AbiActionResult& result : model.actionResults)
        results << result.name;
    // Both lists are checked before the loop starts, and a table problem is reported ahead of one
    // in the action results.
    for (const QString& problem : {namesProblem(tables, "table"), namesProblem(results, "action result")}) {
        if (!problem.isEmpty())
            return problem;
    }
    QSet<quint64> codes;
    for (const AbiErrorMessage& error : model.errorMessages) {
        if (codes.contains(error.code))
            return QString("error code %1 is defined twice").arg(error.code);
        codes.insert(error.code);
    }
    return QString();
}

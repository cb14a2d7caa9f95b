#pragma once

#include <QString>
#include <QStringList>

// How a node reads the texts of a get_table_rows request. A scope is tried
// as a number, then a name, then a symbol ("4,SYS"), then a symbol code
// ("SYS"); the first that fits is what the node looks the table up by.
enum class ScopeReading { Number, Name, Symbol, SymbolCode, Unreadable };

ScopeReading readScope(const QString& text);

// The key types of the node's indexes, in the order a page offers them;
// the first is the primary key's.
const QStringList& tableKeyTypes();

// Empty when the node reads text as a bound of the key type; otherwise a
// sentence naming the bound by label, its text and what it takes. The
// primary key is read as a scope is, unless its key type is name.
QString boundProblem(const QString& label, const QString& text, const QString& keyType, bool primary);

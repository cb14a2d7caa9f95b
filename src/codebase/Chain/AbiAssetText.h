#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

// Symbol codes, symbols and assets in their text forms: "SYS", "4,SYS" and
// "1.0000 SYS". A symbol code is up to seven letters A-Z stored from the
// low byte up; a symbol holds its precision (0 to 18) in the low byte and
// its code above; an asset is an int64 amount and a symbol.

constexpr int ABI_MAX_PRECISION = 18;

bool parseSymbolCode(QStringView text, uint64_t& code);
bool parseSymbol(QStringView text, uint64_t& symbol);
bool parseAsset(QStringView text, int64_t& amount, uint64_t& symbol);

// False when the bytes are no letters A-Z followed by zero bytes.
bool formatSymbolCode(uint64_t code, QString& text);
// False also for a precision above 18.
bool formatSymbol(uint64_t symbol, QString& text);
bool formatAsset(int64_t amount, uint64_t symbol, QString& text);

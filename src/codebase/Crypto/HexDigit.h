#pragma once

// The value of a hexadecimal digit, 0-9 and a-f or A-F alike; -1 for any
// other character. Takes a code unit, so QChar's and char's both fit.
inline int hexDigitValue(unsigned c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

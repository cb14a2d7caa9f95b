#pragma once

#include "Chain/Abi.h"

#include <QString>

// The arguments of an action as indented JSON text to fill in, each field in
// the order the contract reads it (a base struct's fields first), holding a
// placeholder of its type: the zero value of a built-in type, which packs as
// it is and shows the type by its form ("0.0000 SYS", "1970-01-01T00:00:00"),
// [] for an array, null for an optional or a binary extension, an object for
// a struct, and for a variant its first alternative that has a finite value.
// Public keys and signatures are left "", which does not pack: no zero value
// is a key anyone means, and a key sent unfilled would be a mistake. Empty
// for an unknown action.
//
// A few kilobytes of ABI can describe a value of billions of fields (each
// struct holding two of the next): the writing stops once it has made
// ABI_MAX_TEMPLATE_CHARS characters, and error says so.
constexpr int ABI_MAX_TEMPLATE_CHARS = 1 << 20;

struct AbiActionTemplate {
    QString text;
    QString error;
};

AbiActionTemplate abiActionTemplate(const Abi& abi, const QString& action);

#pragma once

#include <QByteArray>

// What a push_transaction reply says: accepted when it is a JSON object that
// carries neither "code" nor "error"; refused when it carries one; unread
// when it is not a JSON object at all (the node may still have applied it).
enum class PushOutcome { Accepted, Refused, Unread };

PushOutcome pushOutcome(const QByteArray& reply);

#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringView>

// Small text helpers for ABI messages and checks.

// The text in double quotes, cut to its first 40 characters and "..." when
// longer, so a huge value never ends up whole in a message.
QString quotedText(QStringView text);
// A JSON value as a message shows it: strings quoted and cut, numbers and
// literals as written, objects and arrays by kind.
QString describeJson(const QJsonValue& value);
bool isValidUtf8(const QByteArray& bytes);
// Lower-case hex of the bytes.
QString hexText(const QByteArray& bytes);
// Hex digits of either case, an even number of them; false otherwise.
bool hexBytes(QStringView text, QByteArray& out);

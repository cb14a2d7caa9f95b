#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The text of every number of a JSON document, by where it stands. Qt's
// reader keeps a number only as a double, and a whole double as an integer,
// so 5.0, 4.9999999999999999 and 5 all read as the integer 5, and -0.0 as 0:
// what the user typed is known only from the text.
class JsonNumberTexts {
public:
    // json: a document Qt's reader took. Duplicate keys keep the last
    // number, as Qt's reader keeps the last value.
    static JsonNumberTexts read(const QByteArray& json);

    // A place, built from the outside in: the document is "", a member of an
    // object member(place, name), an item of an array item(place, index).
    static QString member(const QString& place, const QString& name);
    static QString item(const QString& place, int index);

    // The number's text at the place, or a null text when none stands there.
    QString text(const QString& place) const { return texts.value(place); }
    // The texts of a top-level array's items as those of an object whose
    // members are named, in order, by names.
    JsonNumberTexts itemsAsMembers(const QStringList& names) const;

private:
    QHash<QString, QString> texts;
};

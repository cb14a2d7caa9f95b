#pragma once

#include <QJsonValue>

// A chain object that converts itself to and from its JSON form.
class IFormater {
public:
    virtual QJsonValue toJson() const = 0;
    // Never fails: members of the wrong type read as 0 or the empty text.
    virtual void fromJson(const QJsonValue& value) = 0;

protected:
    // Chain objects are values, never owned or deleted through this
    // interface; the concrete types are final, so destroying one never needs
    // a virtual destructor.
    ~IFormater() = default;
};

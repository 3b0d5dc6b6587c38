// The mark of a record that is sent as a JSON body, and the helper that gives a record that mark.
#pragma once

#include "engine/serial/JsonRecord.h"

#include <string>

namespace Vorn {

class ISerializableObject {
public:
    virtual ~ISerializableObject() = default;
    // The record as a JSON object: members named as the fields, in declared order.
    virtual std::string ToJsonBody() const = 0;

protected:
    ISerializableObject() = default;
    ISerializableObject(const ISerializableObject&) = default;
    ISerializableObject& operator=(const ISerializableObject&) = default;
};

// Derive a plain record (with ENGINE_FIELDS) from SerializableObject<Record> to send it as JSON.
template <class Derived> class SerializableObject : public ISerializableObject {
public:
    std::string ToJsonBody() const override {
        return engine::JsonRecord::ToJson(static_cast<const Derived&>(*this));
    }
};

} // namespace Vorn

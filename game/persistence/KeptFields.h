#pragma once

#include <memory>
#include <string>

#include "core/Json.h"

// The fields of a stored record that this build does not read (a newer build's), kept as they
// were read, nested values whole, so that writing the record back drops none of them. Shared
// and never changed once read: copying a record for a save copies no JSON.
class KeptFields {
  public:
    bool Empty() const { return _fields == nullptr || _fields->empty(); }
    // `fields`: an object of key → value, in the order they were read.
    void Set(eng::Json fields) {
        _fields = fields.empty() ? nullptr : std::make_shared<const eng::Json>(std::move(fields));
    }
    // Adds every kept field that `record` does not already hold, in the order read.
    void AppendTo(eng::Json& record) const {
        if (Empty()) {
            return;
        }
        for (const auto& [key, value] : _fields->items()) {
            if (!record.contains(key)) {
                record[key] = value;
            }
        }
    }
    const eng::Json* Fields() const { return _fields.get(); }

    bool operator==(const KeptFields& other) const {
        if (Empty() || other.Empty()) {
            return Empty() == other.Empty();
        }
        return *_fields == *other._fields;
    }

  private:
    std::shared_ptr<const eng::Json> _fields;
};

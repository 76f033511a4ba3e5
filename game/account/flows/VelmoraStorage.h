#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace VelmoraID {

// The module's key-value storage over the app's stored settings (eng::SettingsStore), which
// persist across launches. Values are texts.
class VelmoraStorage {
  public:
    static void WriteProperty(std::string_view name, std::string_view value);
    // The JSON text of a record (its ToJsonText).
    template <class T>
    requires requires(const T& record) { record.ToJsonText(); }
    static void WriteProperty(std::string_view name, const T& value) {
        WriteProperty(name, std::string_view(value.ToJsonText()));
    }
    // The stored text; empty when there is none.
    static std::string ReadProperty(std::string_view name);
    // The stored text read as a T (T::Parse); nothing when it is missing or unreadable.
    template <class T>
    static std::optional<T> ReadProperty(std::string_view name, std::string& error) {
        return T::Parse(ReadProperty(name), error);
    }
    static void RemoveProperty(std::string_view name);
    static bool HasProperty(std::string_view name);
};

}  // namespace VelmoraID

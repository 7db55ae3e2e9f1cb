#pragma once
// The per-user settings store: text values by application, section and key.
// The Win32 world keeps them in the registry; tests and the practice runner
// use the in-memory store below.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace qv {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored value, or `fallback` when nothing is stored under that key.
  virtual std::string Read(std::string_view app, std::string_view section, std::string_view key,
                           std::string_view fallback) = 0;
  // Stores `value` (the empty text included) under that key.
  virtual void Write(std::string_view app, std::string_view section, std::string_view key,
                     std::string_view value) = 0;
};

class InMemorySettingsStore final : public SettingsStore {
 public:
  std::string Read(std::string_view app, std::string_view section, std::string_view key,
                   std::string_view fallback) override {
    auto found = Find(app, section, key);
    return found ? *found : std::string(fallback);
  }
  void Write(std::string_view app, std::string_view section, std::string_view key,
             std::string_view value) override {
    values_[Key(app, section, key)] = std::string(value);
  }
  // The stored value, or nothing when the key was never written.
  std::optional<std::string> Find(std::string_view app, std::string_view section,
                                  std::string_view key) const {
    auto it = values_.find(Key(app, section, key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

 private:
  using KeyT = std::tuple<std::string, std::string, std::string>;
  static KeyT Key(std::string_view app, std::string_view section, std::string_view key) {
    return {std::string(app), std::string(section), std::string(key)};
  }
  std::map<KeyT, std::string> values_;
};

// Where the mailbox choice is kept.
inline constexpr char kSettingsApp[] = "Quorvane";
inline constexpr char kSettingsSection[] = "server";
inline constexpr char kSettingsMailKey[] = "mail";
inline constexpr char kMailNew[] = "new";
inline constexpr char kMailFlash[] = "flash";

}  // namespace qv

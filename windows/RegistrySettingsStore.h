#pragma once
// The per-user settings store in the registry, where such programs keep their
// text settings: the key "Software\VB and VBA Program Settings\<application>\<section>"
// under HKEY_CURRENT_USER, one REG_SZ value per key.

#include <string>
#include <string_view>

#include "console/SettingsStore.h"

namespace qv {

class RegistrySettingsStore final : public SettingsStore {
 public:
  // The key under HKEY_CURRENT_USER that holds a section's values.
  static std::string SectionPath(std::string_view app, std::string_view section);

  // `fallback` when the key or value is missing or is not a text value.
  std::string Read(std::string_view app, std::string_view section, std::string_view key,
                   std::string_view fallback) override;
  // Creates the keys as needed; a store that cannot be written is left as it was.
  void Write(std::string_view app, std::string_view section, std::string_view key,
             std::string_view value) override;
};

}  // namespace qv

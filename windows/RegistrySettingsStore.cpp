#include "windows/RegistrySettingsStore.h"

#include <windows.h>

#include <vector>

namespace qv {

namespace {

constexpr char kRoot[] = "Software\\VB and VBA Program Settings\\";

// Closes a registry key when it goes out of scope.
class Key {
 public:
  Key() = default;
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY* Out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

std::string RegistrySettingsStore::SectionPath(std::string_view app, std::string_view section) {
  std::string path = kRoot;
  path += app;
  path += '\\';
  path += section;
  return path;
}

std::string RegistrySettingsStore::Read(std::string_view app, std::string_view section,
                                        std::string_view key, std::string_view fallback) {
  const std::string path = SectionPath(app, section);
  const std::string name(key);
  Key handle;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, handle.Out()) != ERROR_SUCCESS)
    return std::string(fallback);
  // The value may change between asking for its size and reading it: ask again
  // while it has grown, a few times at most.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(handle.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      return std::string(fallback);
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::string(fallback);
    // Room for a closing NUL the stored data may lack.
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
    DWORD got = size;
    LONG rc = RegQueryValueExA(handle.get(), name.c_str(), nullptr, &type,
                               reinterpret_cast<BYTE*>(buffer.data()), &got);
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) return std::string(fallback);
    std::size_t length = std::min<std::size_t>(got, buffer.size() - 1);
    // The text ends at its first NUL.
    std::string value(buffer.data(), length);
    const std::size_t nul = value.find('\0');
    if (nul != std::string::npos) value.resize(nul);
    return value;
  }
  return std::string(fallback);
}

void RegistrySettingsStore::Write(std::string_view app, std::string_view section,
                                  std::string_view key, std::string_view value) {
  const std::string path = SectionPath(app, section);
  const std::string name(key);
  // A text value ends at its first NUL; store no more than that.
  std::string text(value.substr(0, value.find('\0')));
  Key handle;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, handle.Out(), nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(handle.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
}

}  // namespace qv

// The registry settings store on the real (or Wine's) registry. Windows only.
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "windows/RegistrySettingsStore.h"

namespace qv {
namespace {

// A private application name per process, removed again after each test.
class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time apart. Remove then clears what an earlier
    // process with the same id may have left.
    app_ = "QuorvaneTest" + std::to_string(GetCurrentProcessId());
    Remove();
  }
  void TearDown() override { Remove(); }
  void Remove() {
    const std::string root = "Software\\VB and VBA Program Settings\\" + app_;
    // The subkey goes first, since RegDeleteKeyA refuses a key that still has subkeys. Keys that
    // do not exist only make the calls fail, which is ignored.
    RegDeleteKeyA(HKEY_CURRENT_USER, (root + "\\server").c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, root.c_str());
  }
  // The raw value as the registry holds it: type and bytes.
  bool Raw(DWORD& type, std::string& bytes) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, RegistrySettingsStore::SectionPath(app_, "server").c_str(), 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
      return false;
    char buffer[256];
    // Goes in as the buffer's capacity and comes back as the number of bytes stored, including any
    // closing NUL.
    DWORD size = sizeof buffer;
    const LONG rc = RegQueryValueExA(key, "mail", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return false;
    bytes.assign(buffer, size);
    return true;
  }
  std::string app_;
  RegistrySettingsStore store_;
};

TEST_F(RegistryStoreTest, GivesTheFallbackWhenNothingIsStored) {
  EXPECT_EQ(store_.Read(app_, "server", "mail", "new"), "new");
}

TEST_F(RegistryStoreTest, StoresTextValuesExactly) {
  // The empty text, the trailing blank and the capital letter must survive as they are: a stored
  // "" is not the same as no value, and "flash " not the same as "flash".
  const std::string values[] = {"new", "flash", "", "flash ", "New", "\xB8.\xB7\xB0 caf\xE9"};
  for (const std::string& value : values) {
    store_.Write(app_, "server", "mail", value);
    EXPECT_EQ(store_.Read(app_, "server", "mail", "fallback"), value);
    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(Raw(type, bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The closing NUL belongs to the stored bytes: "new" takes four.
    EXPECT_EQ(bytes, value + '\0');
  }
}

TEST_F(RegistryStoreTest, KeepsItUnderTheProgramSettingsKeyOfTheCurrentUser) {
  EXPECT_EQ(RegistrySettingsStore::SectionPath("Quorvane", "server"),
            "Software\\VB and VBA Program Settings\\Quorvane\\server");
}

TEST_F(RegistryStoreTest, TakesTheFallbackForAValueThatIsNoText) {
  // Creates the section key, which RegOpenKeyExA below can only open, not make.
  store_.Write(app_, "server", "mail", "new");
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, RegistrySettingsStore::SectionPath(app_, "server").c_str(), 0,
                          KEY_SET_VALUE, &key),
            ERROR_SUCCESS);
  const DWORD number = 7;
  // Replaces the text under the same name with a number, so the value exists but has the wrong
  // type.
  RegSetValueExA(key, "mail", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegCloseKey(key);
  EXPECT_EQ(store_.Read(app_, "server", "mail", "new"), "new");
}

TEST_F(RegistryStoreTest, ReadsATextStoredWithoutItsClosingNul) {
  store_.Write(app_, "server", "mail", "x");
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, RegistrySettingsStore::SectionPath(app_, "server").c_str(), 0,
                          KEY_SET_VALUE, &key),
            ERROR_SUCCESS);
  // Size 5 covers the letters of "flash" without a NUL. A reader that always dropped the last byte
  // would return "flas".
  RegSetValueExA(key, "mail", 0, REG_SZ, reinterpret_cast<const BYTE*>("flash"), 5);
  RegCloseKey(key);
  EXPECT_EQ(store_.Read(app_, "server", "mail", "new"), "flash");
}

}  // namespace
}  // namespace qv

#endif  // _WIN32

/*
 * Checks how FolderOfProgram cuts a program's path at its last backslash, and that ClickSoundPath
 * joins the sound's name to that folder with exactly one backslash.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/SoundPath.h"
#include "windows/ProgramFolder.h"

namespace qv {
namespace {

TEST(ProgramFolder, IsThePathUpToTheLastBackslashAndTheRootKeepsItsOwn) {
  struct Case {
    const char* program;
    const char* folder;
    const char* sound;  // the click sound's path built from that folder
  };
  const Case cases[] = {
      {"C:\\Server\\quorvane.exe", "C:\\Server", "C:\\Server\\Quorv1"},
      {"C:\\quorvane.exe", "C:\\", "C:\\Quorv1"},
      {"D:\\A\\B C\\quorvane.exe", "D:\\A\\B C", "D:\\A\\B C\\Quorv1"},
      {"\\\\host\\share\\quorvane.exe", "\\\\host\\share", "\\\\host\\share\\Quorv1"},
      {"Z:\\tmp\\run\\quorvane.exe", "Z:\\tmp\\run", "Z:\\tmp\\run\\Quorv1"},
  };
  for (const Case& c : cases) {
    const std::string folder = FolderOfProgram(c.program);
    // The root keeps its backslash because "C:" alone means the drive's current folder; the sound
    // path must not add a second one.
    EXPECT_EQ(folder, c.folder) << c.program;
    EXPECT_EQ(ClickSoundPath(folder), c.sound) << c.program;
  }
}

TEST(ProgramFolder, IsEmptyForAPathWithoutFolder) { EXPECT_EQ(FolderOfProgram("quorvane.exe"), ""); }

}  // namespace
}  // namespace qv

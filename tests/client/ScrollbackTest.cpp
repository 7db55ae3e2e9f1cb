// A long evening in the room: the chat window keeps only its last lines, and
// the people list only those still there, as the real client's do.

#include <algorithm>
#include <string>

#include "tests/client/ClientFixture.h"

namespace qv::testing {
namespace {

using ScrollbackTest = ClientWorld;

TEST_F(ScrollbackTest, TranscriptKeepsItsLastLinesAndRecordsThemAll) {
  Start();
  const int said = 600;
  // Texts are built by appending: GCC 12 for mingw warns falsely on "M" + ...
  auto line = [](int i) {
    std::string text = "line ";
    text += std::to_string(i);
    return text;
  };
  auto member = [](int i) {
    std::string name = "M";
    name += std::to_string(i % 7);
    return name;
  };
  for (int i = 0; i < said; ++i) client->MemberSays(member(i), line(i));
  const std::string transcript = client->Transcript();
  std::string firstKept = member(said - 250);
  firstKept += ":  ";
  firstKept += line(said - 250);
  EXPECT_EQ(transcript.rfind(firstKept, 0), 0u) << transcript.substr(0, 40);
  EXPECT_EQ(std::count(transcript.begin(), transcript.end(), '\r'), 249);
  EXPECT_NE(transcript.find(line(said - 1)), std::string::npos);
  EXPECT_EQ(client->Record().room.size(), static_cast<std::size_t>(said));
}

TEST_F(ScrollbackTest, FullRoomLetsTheEarliestSpeakerGo) {
  Start();
  for (int i = 0; i < 30; ++i) {
    std::string name = "Member";
    name += std::to_string(i);
    client->MemberSays(name, "hi");
  }
  const Hwnd people = ChildOfClass(client->ChatRoom(), "_AOL_Listbox");
  ASSERT_EQ(ws.ListCount(people), 23);
  EXPECT_EQ(ws.ListText(people, 0), "Zed");
  EXPECT_EQ(ws.ListText(people, 1), "Member8");
  EXPECT_EQ(ws.ListText(people, 22), "Member29");
}

}  // namespace
}  // namespace qv::testing

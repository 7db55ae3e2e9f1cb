// A long evening in the room: the chat window keeps only its last lines, and
// the people list only those still there, as the real client's do.

#include <string>

#include "tests/client/ClientFixture.h"

namespace qv::testing {
namespace {

using ScrollbackTest = ClientWorld;

TEST_F(ScrollbackTest, TranscriptKeepsItsLastLinesAndRecordsThemAll) {
  Start();
  const int said = 600;
  for (int i = 0; i < said; ++i) client->MemberSays("M" + std::to_string(i % 7), "line " + std::to_string(i));
  const std::string transcript = client->Transcript();
  const std::string lastKept = std::to_string(said - 250);
  EXPECT_EQ(transcript.rfind("M" + std::to_string((said - 250) % 7) + ":  line " + lastKept, 0), 0u)
      << transcript.substr(0, 40);
  EXPECT_EQ(std::count(transcript.begin(), transcript.end(), '\r'), 249);
  EXPECT_NE(transcript.find("line " + std::to_string(said - 1)), std::string::npos);
  EXPECT_EQ(client->Record().room.size(), static_cast<std::size_t>(said));
}

TEST_F(ScrollbackTest, FullRoomLetsTheEarliestSpeakerGo) {
  Start();
  for (int i = 0; i < 30; ++i) client->MemberSays("Member" + std::to_string(i), "hi");
  const Hwnd people = ChildOfClass(client->ChatRoom(), "_AOL_Listbox");
  ASSERT_EQ(ws.ListCount(people), 23);
  EXPECT_EQ(ws.ListText(people, 0), "Zed");
  EXPECT_EQ(ws.ListText(people, 1), "Member8");
  EXPECT_EQ(ws.ListText(people, 22), "Member29");
}

}  // namespace
}  // namespace qv::testing

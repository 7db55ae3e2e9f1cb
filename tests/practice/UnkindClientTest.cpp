// Whole runs against a client that builds its windows piece by piece, holds
// chat lines back, shows notices of its own and lets the operator open
// windows of their own, checked on the report.

#include "PracticeFixture.h"

namespace qv::practice::test {
namespace {

using Lines = std::vector<std::string>;

// The lines said after the three start lines.
Lines LinesAfterStart(const PracticeRun& run) {
  const Lines lines = run.ServerLines();
  return lines.size() < 6 ? Lines{} : Lines(lines.begin() + 6, lines.end());
}

// The times of the lines said after the three start lines.
std::vector<double> TimesAfterStart(const PracticeRun& run) {
  std::vector<double> times;
  for (const auto& line : run.report["room"])
    if (line["name"] == "Host") times.push_back(line["t"].get<double>());
  return times.size() < 6 ? std::vector<double>{} : std::vector<double>(times.begin() + 6, times.end());
}

const std::string kFindMail = "new (Cat), " + Framed("Quorvane Server Find Results");
const std::string kListMail = "new (Bob) " + Framed("Quorvane Server List");

const Lines kStartLines = {Framed("Quorvane Server By: Zantik"), Framed("\"/Host Send\" for mail"),
                           Framed("\"/Host Find\" for finds")};

TEST(UnkindClient, CommandsDuringAServiceAreHeardOnceTheRoomIsBack) {
  // With a paced client a service keeps the room out of sight for seconds;
  // an operator command in that time says its lines (and the operator's own
  // line goes out) before the service's own.
  struct Case {
    const char* what;
    const char* actions;
    Lines lines;
  };
  const Case cases[] = {
      {"stop and start during a forward", "at 12 say Ann: /Host send 1\nat 14 click start\nat 15 click start\n",
       {Framed("Quorvane Server Has Stopped"), kStartLines[0], kStartLines[1], kStartLines[2],
        Reply("(Ann), 1 sent")}},
      {"requests off during a find", "at 12 say Cat: /Host find cat\nat 14 click requests\n",
       {Framed("Quorvane Stopped Taking Requests"), Reply("(Cat) find results sent")}},
      {"a ban during a list mail", "at 12 say Bob: /Host send list\nat 14 ban Eve\n",
       {Reply("Eve is banned"), kOpen + "Quorvane Server List sent to: Bob"}},
      {"the operator's own line during a forward", "at 12 say Ann: /Host send 1\nat 14 chat Hello room\n",
       {"Hello room", Reply("(Ann), 1 sent")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PracticeRun run(std::string(kClientSetup) + "pace 0.1\n" + kStarted + c.actions + "end 40\n");
    EXPECT_EQ(LinesAfterStart(run), c.lines);
  }
}

TEST(UnkindClient, EveryRequestGetsOneMailAndOneLineAfterIt) {
  // Each row is a request (or two) met by one of the client's unkind ways or
  // by the operator's own windows; the end of the run leaves time for any
  // repeat a wrongly kept entry would cause.
  struct Case {
    const char* what;
    const char* client;
    const char* actions;
    Lines mails;
    Lines lines;
    double mailsBy = 100;  // the last mail is sent by then
  };
  const Case cases[] = {
      // The operator opens a Write Mail window of their own at some moment of
      // a forward: before the mail opens, in front of the mail, just before
      // the send. It is neither forwarded nor taken for the forward, and the
      // mailbox that never comes back in front does not make the sent mail
      // go out again. The mail goes at once, not after a wait that ran out.
      {"own compose before the mail opens", "", "at 10 say Ann: /Host send 1\nat 10.6 compose\n",
       {"forward (Ann), Summer recipes"}, {Reply("(Ann), 1 sent")}, 13},
      {"own compose in front of the mail", "", "at 10 say Ann: /Host send 1\nat 11.5 compose\n",
       {"forward (Ann), Summer recipes"}, {Reply("(Ann), 1 sent")}, 13},
      {"own compose just before the send", "", "at 10 say Ann: /Host send 1\nat 12.2 compose\n",
       {"forward (Ann), Summer recipes"}, {Reply("(Ann), 1 sent")}, 13},
      // A Write Mail window of the operator's stays open behind the room: the
      // server's own compose windows close, and their mails count as sent.
      {"own compose open behind the room", "",
       "at 8 compose\nat 9 front chat\nat 10 say Cat: /Host find cat\nat 11 say Bob: /Host send list\n",
       {kFindMail, kListMail},
       {Reply("(Cat) find results sent"), kOpen + "Quorvane Server List sent to: Bob"}},
      // With a paced client the operator opens one while the server's is still
      // getting its controls: the server fills and sends from its own, and the
      // operator's, closed later, is not taken for the list mail sent.
      {"own compose in front of the server's paced one", "pace 0.1\n",
       "at 10 say Bob: /Host send list\nat 11.6 compose\nat 16 closecompose\n", {kListMail},
       {kOpen + "Quorvane Server List sent to: Bob"}},
      // A refusal nobody attends to: the service puts the client back, says
      // the line with the room in front and serves the next request.
      {"refused forward, error left open", "refuse Full Box\n",
       "at 10 say Full Box: /Host send 1\nat 50 say Ann: /Host send 2\n",
       {"forward (Full Box), Summer recipes refused", "forward (Ann), Guitar tabs"},
       {Reply("Full Box mailbox is full"), Reply("(Ann), 2 sent")}},
      {"refused find", "refuse Full Box\n", "at 10 say Full Box: /Host find cat\nat 30 say Ann: /Host send 1\n",
       {"new (Full Box), " + Framed("Quorvane Server Find Results") + " refused", "forward (Ann), Summer recipes"},
       {Reply("Full Box mailbox is full"), Reply("(Ann), 1 sent")}},
      // Windows built piece by piece: every step waits for the control it uses,
      // and the refused name is read once the error view holds it.
      {"paced forward, find and list", "pace 0.3\nconfirm\n",
       "at 10 say Ann: /Host send 1\nat 11 say Cat: /Host find cat\nat 12 say Bob: /Host send list\n",
       {"forward (Ann), Summer recipes", kFindMail, kListMail},
       {Reply("(Ann), 1 sent"), Reply("(Cat) find results sent"), kOpen + "Quorvane Server List sent to: Bob"}},
      {"paced refusals", "pace 0.3\nrefuse Full Box\n",
       "at 10 say Full Box: /Host send 1\nat 11 say Full Box: /Host find cat\nat 40 closeerror\n",
       {"forward (Full Box), Summer recipes refused", "new (Full Box), " + Framed("Quorvane Server Find Results") +
                                                          " refused"},
       {Reply("Full Box mailbox is full"), Reply("Full Box mailbox is full")}},
      // Notices the client shows unasked, before or right after the send
      // click, and one that comes while a slow client has not yet sent: none
      // is the confirmation.
      {"notice before the send", "confirm\n", "at 10 say Cat: /Host find cat\nat 12 popup Welcome back\n",
       {kFindMail}, {Reply("(Cat) find results sent")}},
      {"notice over the confirmation", "confirm\n",
       "at 10 say Cat: /Host find cat\nat 12.66 popup Your mail has been sent\n", {kFindMail},
       {Reply("(Cat) find results sent")}},
      {"notice in front of a paced confirmation", "pace 0.3\nconfirm\n",
       "at 10 say Cat: /Host find cat\nat 20.2 popup Welcome back\nat 40 say Ann: /Host send 1\n",
       {kFindMail, "forward (Ann), Summer recipes"},
       {Reply("(Cat) find results sent"), Reply("(Ann), 1 sent")}},
      {"notice while a slow client sends", "confirm\n",
       "at 10 say Cat: /Host find cat\nat 12 slow 5\nat 13 popup Welcome back\n", {kFindMail},
       {Reply("(Cat) find results sent")}},
      // A slow client counts every click: one click opens one mail, one
      // forward window, one compose window, and none is left in front to
      // hold up the services after it.
      {"slow client, every click counted", "delay 0.5\n",
       "at 10 say Ann: /Host send 1\nat 10 say Dan: /Host send 2\nat 10 say Eve: /Host send 3\n"
       "at 11 say Cat: /Host find cat\nat 12 say Bob: /Host send list\n",
       {"forward (Ann), Summer recipes", "forward (Dan), Guitar tabs", kFindMail, kListMail,
        "forward (Eve), Cat pictures"},
       {Reply("(Ann), 1 sent"), Reply("(Dan), 2 sent"), Reply("(Cat) find results sent"),
        kOpen + "Quorvane Server List sent to: Bob", Reply("(Eve), 3 sent")}},
      // The client hangs while the fields are put and gets no time for some of
      // them: Send waits until they hold the server's texts, not an empty
      // subject or the client's own "Fwd: ..." one.
      {"hang while a find's fields are put", "", "at 10 say Cat: /Host find cat\nat 11 hang 6\n", {kFindMail},
       {Reply("(Cat) find results sent")}},
      {"hang while a forward's fields are put", "", "at 10 say Ann: /Host send 1\nat 11 hang 6\n",
       {"forward (Ann), Summer recipes"}, {Reply("(Ann), 1 sent")}},
      // The client hangs as the replies are said: its entry box gives no
      // answer, and the lines are said once it takes lines again, not lost.
      {"hang as the status reply is said", "",
       "at 10 say Cat: /Host find cat\nat 10.3 say Dan: /Host send status\nat 12.75 hang 20\n", {kFindMail},
       {Reply("(Cat) find results sent"), Reply("Dan, 0 requests pending"), kOpen + "0 total commands pending"}},
      // The client hangs right after it took the mail, for longer than a
      // window may take: the confirmation it shows once it answers again is
      // the word on that mail, which is not sent a second time.
      {"hang after the send click", "confirm\ndelay 0.08\n", "at 10 say Cat: /Host find cat\nat 12.72 hang 30.2\n",
       {kFindMail}, {Reply("(Cat) find results sent")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PracticeRun run(std::string(kClientSetup) + c.client + kStarted + c.actions + "end 100\n");
    EXPECT_EQ(run.Mails(), c.mails);
    EXPECT_EQ(LinesAfterStart(run), c.lines);
    // A line saying a mail went is said after that mail, never before it.
    const std::vector<double> times = TimesAfterStart(run);
    for (std::size_t i = 0; i < times.size() && i < run.report["mails"].size(); ++i)
      EXPECT_GE(times[i], run.report["mails"][i]["t"].get<double>()) << i;
    ASSERT_FALSE(run.report["mails"].empty());
    EXPECT_LE(run.report["mails"].back()["t"].get<double>(), c.mailsBy);
    EXPECT_TRUE(run.report["deleted"].empty());
    for (const char* queue : {"send", "list", "find"}) EXPECT_TRUE(run.State()[queue].empty()) << queue;
  }
}

TEST(UnkindClient, LinesTheChatBoxHoldsBackAllGoOutInOrder) {
  // The load lines come at once, the start lines too: a client that sends
  // only a few lines in a while holds the rest in its entry box, and the
  // server must wait for each instead of typing the next over it.
  const char* const limits[] = {"1 1", "2 1", "2 3"};
  for (const char* limit : limits) {
    SCOPED_TRACE(limit);
    const PracticeRun run(std::string(kClientSetup) + "chatlimit " + limit +
                          "\n"
                          "at 1 click splash\nat 6 open newmail\nat 7 click getlist\nat 8 front chat\n"
                          "at 9 click start\nat 20 say Ann: /Host send 1\nend 60\n");
    const Lines said = run.ServerLines();
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(Lines(said.begin() + 3, said.end()),
              (Lines{kStartLines[0], kStartLines[1], kStartLines[2], Reply("(Ann), 1 sent")}));
    EXPECT_EQ(said[1], "     " + Framed("Loaded By: Host"));
    EXPECT_EQ(said[2], "     " + Framed("Loaded At: 9:05 PM"));
    EXPECT_EQ(run.report["said"].size(), said.size());
  }
}

TEST(UnkindClient, InstantMessagesGoThroughPacedWindows) {
  // The message window comes title first; its send icon comes last.
  for (const char* pace : {"0.1", "0.3"}) {
    SCOPED_TRACE(pace);
    const PracticeRun run(std::string(kClientSetup) + "pace " + pace +
                          "\nat 1 click splash\nat 3 menu imoff\nat 10 menu imon\nend 30\n");
    Lines ims;
    for (const auto& im : run.report["ims"]) ims.push_back(im["to"].get<std::string>() + " " + im["text"].get<std::string>());
    EXPECT_EQ(ims, (Lines{"$IM_OFF Quorvane", "$IM_ON Quorvane"}));
  }
}

}  // namespace
}  // namespace qv::practice::test

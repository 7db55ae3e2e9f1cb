// Whole runs through the headless world, checked on the report.

#include <algorithm>

#include "PracticeFixture.h"

namespace qv::practice::test {
namespace {

using Lines = std::vector<std::string>;

// The scenario text drives the whole run: "at T" lines fire at T seconds, "end" stops it, and the
// checks then read the finished report. Five people each use one form of the command, and "/host
// SEND LIST" also shows that letter case does not matter.
TEST(WholeRun, EveryRoomCommandEndToEnd) {
  const PracticeRun run(std::string(kClientSetup) + kStarted +
                "at 10 say Ann Lee: /Host send 2\n"
                "at 11 say Bob: /host SEND LIST\n"
                "at 12 say Cat: /Host find guitar\n"
                "at 13 say Dan: /Host send status\n"
                "at 14 say Eve: /Host send 9\n"
                "end 60\n");
  // The whole vector is compared, so an extra mail or another order fails too. Cat's find results
  // are expected before Bob's list although Bob asked a second earlier. Mail numbers count from 1,
  // so "send 2" is Guitar tabs.
  EXPECT_EQ(run.Mails(), (Lines{"forward (Ann Lee), Guitar tabs", "new (Cat), " + Framed("Quorvane Server Find Results"),
                                "new (Bob) " + Framed("Quorvane Server List")}));
  EXPECT_TRUE(run.Said(Reply("(Ann Lee), 2 sent")));
  EXPECT_TRUE(run.Said(Reply("(Cat) find results sent")));
  EXPECT_TRUE(run.Said(kOpen + "Quorvane Server List sent to: Bob"));
  EXPECT_TRUE(run.Said(Reply("Dan, 0 requests pending")));
  EXPECT_TRUE(run.Said(kOpen + "0 total commands pending"));
  // A number beyond the mail list is not taken.
  for (const auto& mail : run.Mails()) EXPECT_EQ(mail.find("(Eve)"), std::string::npos);
  const Json& state = run.State();
  for (const char* queue : {"send", "list", "find", "status"}) EXPECT_TRUE(state[queue].empty()) << queue;
  // Serving a mail does not take it off the list, so the numbers people have already been sent
  // stay valid during the run.
  EXPECT_EQ(state["mailList"], (Json::array({"1.)     Summer recipes", "2.)     Guitar tabs", "3.)     Cat pictures"})));
  // The caption names what the next click would do: "Stop" means the server is running.
  EXPECT_EQ(state["start"], "Stop");
  EXPECT_EQ(state["counters"]["send"], "0");
  // Start set the client's mail preferences once.
  ASSERT_EQ(run.report["prefs"].size(), 1u);
  EXPECT_EQ(run.report["prefs"][0]["first"], false);
  EXPECT_EQ(run.report["prefs"][0]["second"], true);
}

// Runs the same scenario twice, with and without texts, then strips the full report by hand and
// expects the two to be equal. Any other difference between them fails.
TEST(WholeRun, ReportWithoutTextsLeavesOutOnlyTheLinesSaidAndTheMailTexts) {
  const std::string text = std::string(kClientSetup) + kStarted +
                           "at 10 say Ann Lee: /Host send 2\n"
                           "at 11 say Bob: /host SEND LIST\n"
                           "end 60\n";
  // The report is taken into its own object because the temporary run ends with this statement and
  // the test edits the report below.
  Json full = PracticeRun(text).report;
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario(text, scenario, error)) << error;
  World world(scenario);
  world.LeaveTextsOutOfReport();
  world.Run();
  const Json& lean = world.Report();

  // These two checks keep the comparison meaningful: with no lines or mails in the full report,
  // stripping it would prove nothing.
  ASSERT_FALSE(full["said"].empty());
  ASSERT_EQ(full["mails"].size(), 2u);
  // The two kinds of text go missing differently: "said" stays as an empty array, while each mail
  // loses its "text" key altogether.
  full["said"] = Json::array();
  for (Json& mail : full["mails"]) mail.erase("text");
  EXPECT_EQ(lean, full);
}

// The first room line marks the moment the splash gave way. Each case gives a window of half a
// second for it, in seconds from the start of the run, with the lower bound included and the upper
// one not.
TEST(WholeRun, ProgramStartWaitsFourSecondsOrAClick) {
  struct Case {
    const char* what;
    const char* actions;
    double firstLineAfter, firstLineBefore;
  };
  const Case cases[] = {
      {"no input", "", 4.0, 4.5},
      {"a click at 1.5", "at 1.5 click splash\n", 1.5, 2.0},
      {"clicks during the sequence start nothing more", "at 1 click splash\nat 1.1 click splash\nat 4.5 click splash\n",
       1.0, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PracticeRun run(std::string(kClientSetup) + "clock 11:30:00 AM\n" + c.actions + "end 20\n");
    // Exact equality with three lines is what proves the third case: a second load sequence from
    // the clicks at 1.1 or 4.5 would add more. The clock starts at 11:30:00, so even a wait of 4
    // seconds stays within the minute shown.
    EXPECT_EQ(run.ServerLines(), (Lines{Framed("Quorvane Server By: Zantik"), "     " + Framed("Loaded By: Host"),
                                        "     " + Framed("Loaded At: 11:30 AM")}));
    const double t = run.report["room"][0]["t"].get<double>();
    EXPECT_GE(t, c.firstLineAfter);
    EXPECT_LT(t, c.firstLineBefore);
    EXPECT_EQ(run.State()["trigger"], "Host");
    EXPECT_EQ(run.State()["newmail"], true);
  }
}

// No click is scripted, so the splash has to go away by itself before the run ends at 10. The
// world is built directly, not through PracticeRun, because the window and the screen are asked
// for their state.
TEST(WholeRun, MainWindowIsPlacedAndShownAfterTheLoadLines) {
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario(std::string(kClientSetup) + "end 10\n", scenario, error)) << error;
  World world(scenario);
  world.Run();
  EXPECT_TRUE(world.MainWindow().Shown());
  EXPECT_EQ(world.MainWindow().LeftTwips(), 6950);
  EXPECT_EQ(world.MainWindow().TopTwips(), 18);
  // The title stays empty while the window is shown normally; the next test sees it filled in
  // after minimizing.
  EXPECT_EQ(world.MainWindow().Title(), "");
  EXPECT_TRUE(world.Splash().Dismissed());
  EXPECT_TRUE(world.Screen().IsTopmost(world.MainWindow().Handle()));
}

TEST(WholeRun, MinimizeGivesTheTitleAndHelpPlaysTheSound) {
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario(std::string(kClientSetup) +
                                "at 1 click splash\nat 3 click minimize\nat 4 click help\nend 10\n",
                            scenario, error))
      << error;
  World world(scenario);
  world.Run();
  EXPECT_EQ(world.MainWindow().Title(), "Quorvane Server By: Zantik");
  EXPECT_EQ(world.Screen().State(world.MainWindow().Handle()), ShowState::Minimized);
  EXPECT_EQ(world.MainWindow().HelpShown(), 1);
  EXPECT_EQ(world.MainWindow().SoundsPlayed(), 2);
  EXPECT_EQ(world.MainWindow().LastSoundPath(), "C:\\Quorvane\\Quorv1");
}

// Get List with the chat room in front finds no open mail, so it shows a box and leaves the other
// buttons without effect.
TEST(WholeRun, GetListFailuresShowBoxesAndKeepStartUnavailable) {
  const PracticeRun run(std::string(kClientSetup) +
                "at 1 click splash\n"
                "at 3 click getlist\n"   // the chat room is in front
                "at 5 click start\n"     // nothing: not available yet
                "at 6 click requests\n"
                "end 20\n");
  ASSERT_EQ(run.report["boxes"].size(), 1u);
  EXPECT_EQ(run.report["boxes"][0]["text"], "Open your mail and try again");
  EXPECT_EQ(run.ServerLines().size(), 3u);  // the load lines only
  EXPECT_EQ(run.State()["start"], "Start");
  // One click would have turned this to "Requests off", as it does in
  // RequestsOffWhileStoppedStaysOffAfterStart, where a list was fetched first. Unchanged, it shows
  // that the click at 6 was ignored.
  EXPECT_EQ(run.State()["requests"], "Requests on");
  // Start is what sets the mail preferences, so an empty list confirms that the click at 5 did not
  // start anything.
  EXPECT_TRUE(run.report["prefs"].empty());
}

// The new mail window is open here, so the box differs from the one for unopened mail. The single
// flashmail does not count, because new mail is the mailbox chosen by default.
TEST(WholeRun, EmptyMailboxSaysSo) {
  const PracticeRun run("signon Host\nflashmail x\nat 1 click splash\nat 2 open newmail\nat 3 click getlist\nend 10\n");
  ASSERT_EQ(run.report["boxes"].size(), 1u);
  EXPECT_EQ(run.report["boxes"][0]["text"], "You have no mail to serve");
}

// A ban matches regardless of case and trailing spaces, so "EVE " is the same entry as "Eve". Had
// it been added as a second one, removing entry 0 would leave a ban behind and the request at 30
// would go unserved.
TEST(WholeRun, BanIgnoresRequestsUntilRemoved) {
  const PracticeRun run(std::string(kClientSetup) + kStarted +
                "at 10 ban Eve\n"
                "at 12 say Eve: /Host send 1\n"
                "at 20 ban EVE \n"             // already there: nothing said
                "at 25 remove ban 0\n"
                "at 30 say Eve: /Host send 3\n"
                "end 60\n");
  EXPECT_EQ(run.Count(Reply("Eve is banned")), 1);
  EXPECT_EQ(run.Mails(), (Lines{"forward (Eve), Cat pictures"}));
  EXPECT_EQ(run.State()["ban"], Json::array());
  // After the removal the field holds one space, not the empty string it has when no ban was ever
  // entered (see OperatorLinesGoOutUnstyled).
  EXPECT_EQ(run.State()["banText"], " ");
  EXPECT_EQ(run.State()["counters"]["ban"], "0");
}

TEST(WholeRun, DoubleClickRemovesWaitingEntries) {
  // One tick takes the four commands; while Ann's mail is being forwarded the
  // operator removes Bob's send, Cat's find and Dan's list request.
  const PracticeRun run(std::string(kClientSetup) + kStarted +
                "at 10 say Ann: /Host send 1\n"
                "at 10 say Bob: /Host send 2\n"
                "at 10 say Cat: /Host find cat\n"
                "at 10 say Dan: /Host send list\n"
                "at 11.2 remove send 1\n"
                "at 11.3 remove find 0\n"
                "at 11.4 remove list 0\n"
                "at 11.5 remove send 7\n"  // below the last entry: nothing
                "end 60\n");
  // Entries are removed by an index from 0. Bob's send is at 1 because Ann's entry keeps place 0
  // while her mail is being forwarded; if it left the queue earlier, "remove send 1" would miss
  // Bob and he would get his mail.
  EXPECT_EQ(run.Mails(), (Lines{"forward (Ann), Summer recipes"}));
  for (const char* queue : {"send", "list", "find"}) {
    EXPECT_TRUE(run.State()[queue].empty()) << queue;
    EXPECT_EQ(run.State()["counters"][queue], "0") << queue;
  }
}

// Ann asks at 12, between the two clicks. Her request is dropped, not held back, so turning
// requests on again at 14 does not bring it to life.
TEST(WholeRun, RequestsOffAndOn) {
  const PracticeRun run(std::string(kClientSetup) + kStarted +
                "at 10 click requests\n"
                "at 12 say Ann: /Host send 1\n"
                "at 14 click requests\n"
                "at 16 say Bob: /Host send 2\n"
                "end 40\n");
  EXPECT_EQ(run.Mails(), (Lines{"forward (Bob), Guitar tabs"}));
  EXPECT_TRUE(run.Said(Framed("Quorvane Stopped Taking Requests")));
  EXPECT_TRUE(run.Said(Framed("Quorvane Now Taking Requests")));
  EXPECT_EQ(run.State()["requests"], "Requests on");
}

// A request said while the server forwards a mail (its windows in front of
// the room) is read only after the forward; requests go off meanwhile. It
// was said while they were on, so it is served; one said after the click is
// not.
TEST(WholeRun, RequestsSaidBeforeTheyWentOffAreServedAfterABusyTick) {
  const PracticeRun run(std::string(kClientSetup) + kStarted +
                "at 10 say Ann: /Host send 1\n"
                "at 11.5 say Bob: /Host send 2\n"
                "at 12.5 click requests\n"
                "at 13.5 say Cy: /Host send 3\n"
                "end 60\n");
  EXPECT_EQ(run.Mails(), (Lines{"forward (Ann), Summer recipes", "forward (Bob), Guitar tabs"}));
  EXPECT_EQ(run.State()["requests"], "Requests off");
}

TEST(WholeRun, RequestsOffWhileStoppedStaysOffAfterStart) {
  const PracticeRun run(std::string(kClientSetup) +
                "at 1 click splash\nat 2 open newmail\nat 3 click getlist\nat 4 front chat\n"
                "at 5 click requests\n"
                "at 6 click start\n"
                "at 10 say Ann: /Host send 1\n"
                "end 30\n");
  EXPECT_TRUE(run.Mails().empty());
  EXPECT_EQ(run.State()["requests"], "Requests off");
  // Shows that the server did run, so the missing mail comes from the switch and not from a start
  // that failed.
  EXPECT_EQ(run.State()["start"], "Stop");
}

TEST(WholeRun, StopKeepsQueuedEntriesForTheNextStart) {
  // The tick at about 10.5 takes both sends and serves Ann's; Stop comes
  // before the next tick, and Bob's entry waits until Start.
  const PracticeRun run(std::string(kClientSetup) + kStarted +
                "at 10 say Ann: /Host send 1\n"
                "at 10 say Bob: /Host send 2\n"
                "at 13 click start\n"
                "at 30 click start\n"
                "end 60\n");
  EXPECT_EQ(run.Mails(), (Lines{"forward (Ann), Summer recipes", "forward (Bob), Guitar tabs"}));
  // Bob's mail must be later than the second Start at 30; the order of the mails alone would also
  // hold if it had gone out before the Stop at 13.
  EXPECT_GT(run.report["mails"][1]["t"].get<double>(), 30.0);
  EXPECT_EQ(run.Count(Framed("Quorvane Server Has Stopped")), 1);
  EXPECT_EQ(run.Count(Framed("Quorvane Server By: Zantik")), 3);  // load + two starts
}

// An answer is queued first and used by the next prompt that opens, so each "answer" or "cancel"
// line comes before its "menu trig". Once the trigger has changed, Ann's "/Host send 1" no longer
// counts as a command.
TEST(WholeRun, TriggerWord) {
  const PracticeRun run(std::string(kClientSetup) +
                "at 1 click splash\nat 2 open newmail\nat 3 click getlist\nat 4 front chat\n"
                "at 5 answer  mail bot \n"
                "at 5 menu trig\n"
                "at 6 click start\n"
                "at 10 say Ann: /Host send 1\n"
                "at 12 say Bob: / mail bot  send 2\n"
                "at 20 answer xyz\n"
                "at 20 menu trig\n"  // unavailable while running: the answer stays unused
                "at 25 click start\n"
                "at 26 cancel\n"
                "at 26 menu trig\n"
                "end 40\n");
  EXPECT_EQ(run.Mails(), (Lines{"forward (Bob), Guitar tabs"}));
  // The spaces around the answer are kept as part of the trigger. That gives two spaces before
  // "Send": the trigger's own last one and the one that separates the command.
  EXPECT_TRUE(run.Said(kOpen + "\"/ mail bot  Send\" for mail" + kClose));
  // Cancelling the prompt puts "Host" back; it neither keeps " mail bot " nor picks up the unused
  // "xyz".
  EXPECT_EQ(run.State()["trigger"], "Host");
}

// The choice is read at load and written only when the program unloads, which is why the first
// case, without exit or close, stores nothing although new mail is marked.
TEST(WholeRun, MailboxChoiceIsStoredAndReadBack) {
  struct Case {
    const char* what;
    const char* setup;
    const char* actions;
    bool newmail, incoming;
    // A null means that no setting was stored; the empty string means that one was stored with no
    // content. The last case needs the difference: "Flash" with a capital matches neither choice,
    // so neither is marked and an empty value is written over it.
    Json setting;
  };
  const Case cases[] = {
      {"nothing stored, no unload: nothing stored", "", "", true, false, nullptr},
      {"nothing stored, exit stores new", "", "at 3 click exit\n", true, false, "new"},
      {"flash read back and kept", "setting flash\n", "at 3 click close\n", false, true, "flash"},
      {"flashmail chosen then exit", "", "at 3 menu incoming\nat 4 click exit\n", false, true, "flash"},
      {"newmail chosen over flash", "setting flash\n", "at 3 menu newmail\nat 4 click exit\n", true, false, "new"},
      {"odd value leaves both unmarked and writes empty", "setting Flash\n", "at 3 click exit\n", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PracticeRun run(std::string(kClientSetup) + c.setup + "at 1 click splash\n" + c.actions + "end 20\n");
    EXPECT_EQ(run.State()["newmail"], c.newmail);
    EXPECT_EQ(run.State()["incoming"], c.incoming);
    EXPECT_EQ(run.report["setting"], c.setting);
  }
}

// Both ways out must say the same three lines. The clock starts at 11:29:50, so the click at 10
// falls on 11:30:00 and the unload line shows 11:30 AM.
TEST(WholeRun, UnloadLinesAndNothingAfterTheProgramEnds) {
  struct Case {
    const char* what;
    const char* area;
  };
  for (const Case& c : {Case{"exit", "exit"}, Case{"close", "close"}}) {
    SCOPED_TRACE(c.what);
    const PracticeRun run(std::string(kClientSetup) + "clock 11:29:50 AM\n" + kStarted + "at 10 click " + c.area +
                  "\n"
                  "at 11 click start\n"  // the window is gone
                  "at 20 say Ann: /Host send 1\n"
                  "end 200\n");
    const Lines lines = run.ServerLines();
    // Stops the test before the subtraction below could step in front of the first line.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{Framed("Quorvane Server By: Zantik"), "    " + Framed("Unloaded By: Host"),
                     "    " + Framed("Unloaded At: 11:30 AM")}));
    EXPECT_TRUE(run.Mails().empty());
    // Ann's line at 20 is the last in the room, so in the 180 seconds left the ended program says
    // nothing more, neither a reply to her nor another server line.
    EXPECT_EQ(run.report["room"].back()["name"], "Ann");
  }
}

TEST(WholeRun, InstantMessageSwitchesAndAdvertise) {
  const PracticeRun run(std::string(kClientSetup) +
                "at 1 click splash\nat 3 menu imoff\nat 6 menu imon\nat 9 menu ad\nat 12 click options\nend 20\n");
  ASSERT_EQ(run.report["ims"].size(), 2u);
  // The switches are instant messages sent to a special name in place of a person, so they appear
  // under "ims" and add nothing to the room.
  EXPECT_EQ(run.report["ims"][0]["to"], "$IM_OFF");
  EXPECT_EQ(run.report["ims"][1]["to"], "$IM_ON");
  EXPECT_EQ(run.report["ims"][1]["text"], "Quorvane");
  const Lines lines = run.ServerLines();
  // Three load lines and three from the advertisement. The click on options at 12 adds none, and
  // the advertisement starts at index 3.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "   " + Framed("Quorvane Server By: Zantik"));
  EXPECT_EQ(lines[4], Framed("Mail and Flashmail for AOL 4.0"));
  EXPECT_EQ(lines[5], "      " + Framed("Don't Serve without it!"));
}

// The operator's text must arrive byte for byte: the tags stay as typed and the two accented
// letters, two bytes each in UTF-8, are not changed.
TEST(WholeRun, OperatorLinesGoOutUnstyled) {
  const PracticeRun run(std::string(kClientSetup) + "at 1 click splash\nat 3 chat Hello <b>room</b> \xC3\xA9t\xC3\xA9\nend 10\n");
  const Json& said = run.report["said"];
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back()["text"], "Hello <b>room</b> \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(run.State()["banText"], "");
}

// The click at 5 comes after the 4 second wait of the splash, so the main window is there to take
// it and answers with a box. With nobody signed on, the trigger word stays empty.
TEST(WholeRun, WithoutAClientNothingReachesTheRoom) {
  const PracticeRun run("noclient\nat 5 click getlist\nend 20\n");
  EXPECT_TRUE(run.report["room"].empty());
  EXPECT_EQ(run.State()["trigger"], "");
  ASSERT_EQ(run.report["boxes"].size(), 1u);
}

// The refusal leaves the client's error window open until the operator closes it at 20. The room
// is then told once, and the entry leaves the queue without a second try.
TEST(WholeRun, RefusedMailIsReportedOnceTheErrorIsClosed) {
  const PracticeRun run(std::string(kClientSetup) + "refuse Full Box\n" + kStarted +
                "at 10 say Full Box: /Host send 1\n"
                "at 20 closeerror\n"
                "end 40\n");
  EXPECT_EQ(run.Mails(), (Lines{"forward (Full Box), Summer recipes refused"}));
  EXPECT_EQ(run.Count(Reply("Full Box mailbox is full")), 1);
  EXPECT_TRUE(run.State()["send"].empty());
}

}  // namespace
}  // namespace qv::practice::test

namespace qv::practice::test {
namespace {

TEST(WholeRun, AKeyClosesTheSplashOnceAndItsTimerStartsNoSecondWait) {
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario(std::string(kClientSetup) + "end 30\n", scenario, error)) << error;
  World world(scenario);
  // If the scheduled key never ran, the -1 would fail the lower bound below.
  double loadedAt = -1;
  // The callback runs inside Run, at 2.0 on the world's own clock. It holds references to locals,
  // which is fine because they outlive that call.
  world.Screen().Schedule(2.0, [&] {
    world.Start().Form_KeyPress();
    // The time is read after the key handler returns, so it includes the load sequence; the upper
    // bound of 2.6 allows that less than 0.6 seconds.
    loadedAt = world.Screen().Now();
    world.Start().Form_KeyPress();  // a second key finds the splash closed
  });
  world.Run();
  EXPECT_TRUE(world.Start().Loaded());
  EXPECT_GE(loadedAt, 2.0);
  EXPECT_LT(loadedAt, 2.6);
  const Json& room = world.Report()["room"];
  ASSERT_EQ(room.size(), 3u);  // one load sequence, also after the 4 s have passed
  EXPECT_GE(room[0]["t"].get<double>(), 2.0);
  EXPECT_LT(room[0]["t"].get<double>(), 2.5);
}

}  // namespace
}  // namespace qv::practice::test

namespace qv::practice::test {
namespace {

// The window is first closed directly through the screen at 3, then the scripted click on close
// comes at 5 and must find nothing left to unload.
TEST(WholeRun, ClosingTheWindowByAMessageUnloadsItOnce) {
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario(std::string(kClientSetup) + "at 1 click splash\nat 5 click close\nend 30\n", scenario,
                            error))
      << error;
  World world(scenario);
  // The handle is asked for when the callback runs, not when it is scheduled, because the main
  // window only appears after the splash is clicked away at 1.
  world.Screen().Schedule(3.0, [&] { world.Screen().Close(world.MainWindow().Handle()); });
  world.Run();
  EXPECT_TRUE(world.ProgramEnded());
  EXPECT_FALSE(world.Screen().Exists(world.MainWindow().Handle()));
  // Closing by message stores the mailbox choice just as the exit and close buttons do.
  EXPECT_EQ(world.Report()["setting"], "new");
  int unloadLines = 0;
  // Each comparison yields true or false and adds 1 or 0, so the sum counts the unload lines; a
  // second unload would make it 2.
  for (const auto& line : world.Report()["room"])
    unloadLines += line["text"].get<std::string>().find("Unloaded By: Host") != std::string::npos;
  EXPECT_EQ(unloadLines, 1);
}

}  // namespace
}  // namespace qv::practice::test

// The options menu, the click areas, the operator line box and Get List.

#include "ConsoleFixture.h"
#include "styling/Phrases.h"

namespace qv::test {
namespace {

using Menu = ConsoleFixture;

// Image6_Click plays the click sound, shows the menu and runs the command of the item that
// menuChoice stands for. The sound comes before any choice matters, so closing the menu without
// choosing leaves the same window log and an untouched driver log.
TEST_F(Menu, ChosenItemsRunTheirCommands) {
  struct Case {
    MenuItem item;
    std::vector<std::string> driverLog;
  };
  const Case cases[] = {
      {MenuItem::imon, {"im:$IM_ON:Quorvane"}},
      {MenuItem::imoff, {"im:$IM_OFF:Quorvane"}},
      {MenuItem::None, {}},
  };
  for (const auto& c : cases) {
    driver.log.clear();
    window.log.clear();
    window.menuChoice = c.item;
    console.Image6_Click();
    EXPECT_EQ(driver.log, c.driverLog);
    EXPECT_EQ(window.log, (std::vector<std::string>{"sound:C:\\Server\\Quorv1"}));
  }
}

TEST_F(Menu, MailboxChoiceKeepsExactlyOneMark) {
  // With both marks off at the start, the first click has to set one itself. The second click on
  // the same item shows that it selects and does not toggle: a toggle would leave no mark, and
  // Form_Unload would then have neither "new" nor "flash" to store.
  state.newmailChecked = state.incomingChecked = false;
  console.incoming_Click();
  console.incoming_Click();
  EXPECT_TRUE(state.incomingChecked);
  EXPECT_FALSE(state.newmailChecked);
  window.menuChoice = MenuItem::newmail;
  console.Image6_Click();
  EXPECT_TRUE(state.newmailChecked);
  EXPECT_FALSE(state.incomingChecked);
  // Changing the mailbox is a silent setting; nothing goes to the room.
  EXPECT_TRUE(driver.said.empty());
}

// A cancelled dialog and an emptied field come to the same result: the signed-on name becomes the
// trigger word. Any other answer is taken as typed, without trimming, so " Mail Bot " keeps both
// outer blanks.
TEST_F(Menu, TriggerDialogAnswers) {
  struct Case {
    const char* what;
    std::vector<std::string> answers;  // none: Cancel
    std::string signedOn;
    std::string trigger;
  };
  const Case cases[] = {
      {"cancel takes the screen name", {}, "Oper", "Oper"},
      {"emptied field takes the screen name", {""}, "Oper", "Oper"},
      {"blanks around the answer are kept", {" Mail Bot "}, "Oper", " Mail Bot "},
      {"no client: empty stays empty", {}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The earlier word must be replaced even on Cancel; if Cancel kept it, "old" would still be
    // here.
    state.Text15 = "old";
    window.prompts.clear();
    window.answers.assign(c.answers.begin(), c.answers.end());
    driver.signedOnName = c.signedOn;
    console.trig_Click();
    EXPECT_EQ(state.Text15, c.trigger);
    // The prompt is logged as text, title and default answer. The default offered is the signed-on
    // name, not the current trigger word.
    EXPECT_EQ(window.prompts,
              (std::vector<std::string>{"Enter new trigger word|Quorvane Server By: Zantik|" + c.signedOn}));
  }
}

// The trigger word is part of the usage lines that Start announces, so it stays fixed while the
// server runs. Both ways in are tried, the menu item and a direct call of the handler.
TEST_F(Menu, TriggerCannotBeChosenWhileRunning) {
  EnableButtons();
  state.Text15 = "abc";
  console.Command2_Click();
  // This answer is there to be taken if a dialog opens by mistake; that it is still queued at the
  // end shows that none did.
  window.answers = {"new"};
  window.menuChoice = MenuItem::trig;
  console.Image6_Click();
  console.trig_Click();
  EXPECT_EQ(state.Text15, "abc");
  EXPECT_TRUE(window.prompts.empty());
  EXPECT_EQ(window.answers.size(), 1u);
}

// The leading blanks, three, none and six, stand before the frame and inside the styled text, so
// they are part of what each line must match.
TEST_F(Menu, AdvertiseSaysThreeLinesWithTheirLeadingBlanks) {
  console.ad_Click();
  EXPECT_EQ(driver.said, StyledAll({std::string("   ") + phrases::kFrameOpen + "Quorvane Server By: Zantik" +
                                        phrases::kFrameClose,
                                    std::string(phrases::kFrameOpen) + "Mail and Flashmail for AOL 4.0" +
                                        phrases::kFrameClose,
                                    std::string("      ") + phrases::kFrameOpen + "Don't Serve without it!" +
                                        phrases::kFrameClose}));
}

using Areas = ConsoleFixture;

TEST_F(Areas, ExitStopsTheEngineBeforeTheUnloadLines) {
  EnableButtons();
  console.Command2_Click();
  window.log.clear();
  // Spoken lines do not appear in the window's log, so the order of timers and lines is caught by
  // sampling the timers at each line. Three samples also mean that Exit says only the unload
  // lines, without the line that a normal Stop announces.
  std::vector<bool> runningDuringSay;
  driver.onSay = [&](std::string_view) { runningDuringSay.push_back(window.timer1 || window.timer2); };
  console.Image7_Click();
  EXPECT_EQ(window.log,
            (std::vector<std::string>{"sound:C:\\Server\\Quorv1", "timer1:off", "timer2:off", "close"}));
  EXPECT_EQ(runningDuringSay, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(console.Unloaded());
}

// Unlike Exit, the close area does not switch the timers off first: the log goes straight from the
// sound to the close, and both timers are still on afterwards.
TEST_F(Areas, CloseLeavesTheTimersAlone) {
  EnableButtons();
  console.Command2_Click();
  window.log.clear();
  console.Label11_Click();
  EXPECT_EQ(window.log, (std::vector<std::string>{"sound:C:\\Server\\Quorv1", "close"}));
  EXPECT_TRUE(window.timer1 && window.timer2);
}

TEST_F(Areas, MinimizeThenTitleAndHelp) {
  console.Label9_Click();
  console.Label12_Click();
  // The caption is set after the window is minimized, and each area plays its own click sound
  // first.
  EXPECT_EQ(window.log, (std::vector<std::string>{"sound:C:\\Server\\Quorv1", "min",
                                                  "title:Quorvane Server By: Zantik",
                                                  "sound:C:\\Server\\Quorv1", "help"}));
}

TEST_F(Areas, OperatorLineGoesOutUnstyledAndTheBoxEmpties) {
  struct Case {
    const char* what;
    std::string typed;
    bool byEnter;
  };
  const Case cases[] = {
      {"typed and Send clicked", "  hello <b>all</b> ", false},
      {"typed and Enter", "hi", true},
      {"Enter in an empty box sends an empty line", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    driver.said.clear();
    window.log.clear();
    // Chat_KeyPress returns whether the box may take the character, and the test acts as the box
    // by adding it only then. The unsigned type keeps characters above 127 from turning negative.
    // Enter returns false, so no line end gets into the text.
    for (unsigned char ch : c.typed)
      if (console.Chat_KeyPress(ch)) window.chatBox += static_cast<char>(ch);
    if (c.byEnter)
      EXPECT_FALSE(console.Chat_KeyPress(13));
    else
      console.Image8_Click();
    // The comparison is with the raw text, without StyledAll: tags and outer blanks that the
    // operator typed go out unchanged.
    EXPECT_EQ(driver.said, (std::vector<std::string>{c.typed}));
    EXPECT_EQ(window.chatBox, "");
    // Typing makes no sound; the one counted here belongs to the sending, whether by Enter or by
    // the Send area.
    EXPECT_EQ(window.Sounds(), 1);
  }
}

using GetList = ConsoleFixture;

// The subject is what follows the second tab of a row, and later tabs belong to it:
// "1/3\tBob\tA\tB" becomes "2.)     A\tB". Which tree is read depends on the menu mark, not on the
// window that is open, so a flashmail window under the new mail mark gives the same message as no
// mailbox.
TEST_F(GetList, Outcomes) {
  struct Case {
    const char* what;
    bool open;
    bool flashTree;
    bool incoming;
    std::vector<std::string> tree;
    std::vector<std::string> messages;
    std::vector<std::string> list1;
    bool enabled;
  };
  const Case cases[] = {
      {"no mailbox", false, false, false, {}, {"Open your mail and try again"}, {}, false},
      {"empty mailbox", true, false, false, {}, {"You have no mail to serve"}, {}, false},
      {"new mail", true, false, false, {"1/2\tAnn\tHello", "1/3\tBob\tA\tB"}, {},
       {"1.)     Hello", "2.)     A\tB"}, true},
      {"flashmail tree read by the flashmail layout", true, true, true, {"d\ts\tOne"}, {}, {"1.)     One"}, true},
      {"flashmail window read as new mail finds no tree", true, true, false, {"d\ts\tOne"},
       {"Open your mail and try again"}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleWorld world;
    auto& [s, d, a, w, st, longTime, con] = world;
    d.mailboxOpen = c.open;
    d.flashmailLayout = c.flashTree;
    d.tree = c.tree;
    s.newmailChecked = !c.incoming;
    s.incomingChecked = c.incoming;
    // The old entry must be gone in the failing cases too, so the list is emptied whatever the
    // outcome.
    s.List1.Add("stale");
    con.Image3_Click();
    EXPECT_EQ(w.messages, c.messages);
    EXPECT_EQ(s.List1.Entries(), c.list1);
    EXPECT_EQ(s.command2Enabled, c.enabled);
    EXPECT_EQ(s.command4Enabled, c.enabled);
    EXPECT_EQ(w.Sounds(), 1);
  }
}

// Get List only ever switches the buttons on here. After a failed second try Start can still be
// clicked although the list is empty, so code behind Start has to cope with an empty List1.
TEST_F(GetList, FailureAfterSuccessEmptiesTheListButKeepsTheButtons) {
  driver.mailboxOpen = true;
  driver.tree = {"d\ts\tOne"};
  console.Command3_Click();
  driver.mailboxOpen = false;
  console.Command3_Click();
  EXPECT_TRUE(state.List1.Empty());
  EXPECT_TRUE(state.command2Enabled && state.command4Enabled);
}

}  // namespace
}  // namespace qv::test

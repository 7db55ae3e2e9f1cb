// ComposeMail and ForwardOpenMail on hand-built client windows whose reactions
// the test scripts: sent, refused, confirmed, or a window that never comes or
// never goes (each wait gives up after its limit, in virtual time).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/driver/DesktopFixture.h"

namespace qv::test {
namespace {

enum class Answer { Close, Refuse, Confirm, Nothing };

struct MailForm {
  Hwnd window = 0, recipient = 0, subject = 0, text = 0, send = 0;
};

struct Mail : DesktopFixture {
  double delay = 0.05;                // the client's time to react to a click
  double pace = 0;                    // > 0: a dialog or error window gets its controls one by one
  std::function<void()> onSend;       // runs at the click of a send icon
  std::function<void()> onWrite;      // if set, the write icon's click does this instead
  bool composeOpens = true;
  bool forwardOpens = true;
  Answer answer = Answer::Close;
  std::vector<std::string> mails;     // "to|subject|text" of every mail that went out
  int forwardClicks = 0;
  Hwnd writeIcon = 0;
  const std::string errorText =
      std::string(66, '.') + "annlee99 - mailbox is full";  // name from character 67

  void SetUp() override {
    MakeClient();
    const Hwnd bar = Add(Add(frame, "AOL Toolbar"), "_AOL_Toolbar");
    Add(bar, "_AOL_Icon");
    writeIcon = Add(bar, "_AOL_Icon", "", Clicks([this] {
      if (onWrite) return onWrite();
      if (composeOpens) desk.After(delay, [this] { MakeForm("Write Mail", 18); });
    }));
    Add(bar, "_AOL_Icon");
  }

  std::shared_ptr<ScriptedHandler> Clicks(std::function<void()> onClick) {
    auto h = std::make_shared<ScriptedHandler>();
    h->click = [f = std::move(onClick)](Hwnd) { f(); };
    return h;
  }

  // A compose or forward window in front: recipient, 3 fields, subject, text,
  // then icons, the send icon `sendSteps` after the first.
  // `into`: a window already there (titled, still without its controls).
  MailForm MakeForm(const std::string& title, int sendSteps, Hwnd into = 0) {
    MailForm f;
    f.window = into != 0 ? into : AddChild(title);
    f.recipient = Add(f.window, "_AOL_Edit");
    AddMany(f.window, "_AOL_Static", 3);
    f.subject = Add(f.window, "_AOL_Edit", "Fwd: client's subject");
    f.text = Add(f.window, "RICHCNTL");
    AddMany(f.window, "_AOL_Icon", sendSteps);
    f.send = Add(f.window, "_AOL_Icon", "", Clicks([this, f] {
                   if (onSend) onSend();
                   desk.After(delay, [this, f] { Answered(f); });
                 }));
    Add(f.window, "_AOL_Icon");
    return f;
  }

  // Runs `add` at once, or, with a pace, `step` paces from now.
  void Piece(int step, std::function<void()> add) {
    if (pace > 0) {
      desk.After(pace * step, std::move(add));
    } else {
      add();
    }
  }

  // A top-level "_AOL_Modal" "America Online" holding `notice` and an "OK"
  // that closes it (counted in `okPresses`), title first; `onTop`: it stays
  // in front of every window that is not itself kept on top.
  Hwnd MakeDialog(const std::string& notice, bool onTop) {
    WindowDesc desc{"_AOL_Modal", "America Online"};
    desc.topmost = onTop;
    const Hwnd modal = desk.Create(desc);
    Piece(1, [this, modal, notice] { Add(modal, "_AOL_Static", notice); });
    Piece(2, [this, modal] {
      auto h = std::make_shared<ScriptedHandler>();
      h->keyDown = [this, modal](Hwnd, int key) {
        if (key != kVkSpace) return;
        ++okPresses[modal];
        desk.Destroy(modal);
      };
      Add(modal, "_AOL_Button", "OK", h);
    });
    return modal;
  }

  void Answered(const MailForm& f) {
    if (!desk.Exists(f.window)) return;  // closed before the client took the mail
    const std::string mail =
        desk.TitleOf(f.recipient) + "|" + desk.TitleOf(f.subject) + "|" + desk.TitleOf(f.text);
    switch (answer) {
      case Answer::Close:
        mails.push_back(mail);
        desk.Destroy(f.window);
        break;
      case Answer::Refuse: {
        const Hwnd error = AddChild("Error");
        Piece(1, [this, error] { Add(error, "_AOL_Static"); });
        Piece(2, [this, error] { Add(error, "_AOL_View", errorText); });
        break;
      }
      case Answer::Confirm:
        mails.push_back(mail);
        confirmation = MakeDialog("Your mail has been sent.", false);
        break;
      case Answer::Nothing:
        break;
    }
  }

  // An open mail in front, titled `subject`; its forward icon is the 9th icon.
  Hwnd MakeOpenMail(const std::string& subject) {
    const Hwnd mail = AddChild(subject);
    Add(mail, "RICHCNTL", "the mail's text");
    AddMany(mail, "_AOL_Icon", 8);
    Add(mail, "_AOL_Icon", "", Clicks([this, subject] {
      ++forwardClicks;
      if (forwardOpens) desk.After(delay, [this, subject] { MakeForm(subject, 14); });
    }));
    Add(mail, "_AOL_Icon");
    return mail;
  }

  bool Exists(const std::string& title) { return driver().ChildOfTitle(mdi, title) != 0; }

  Hwnd confirmation = 0;
  std::map<Hwnd, int> okPresses;
};

// --- ComposeMail ------------------------------------------------------------------------

TEST_F(Mail, ComposeSendsTheThreeTexts) {
  const MailResult r = driver().ComposeMail("Ann, Bob", "Subject", "line 1\rline 2");
  EXPECT_EQ(r.outcome, MailOutcome::Sent);
  EXPECT_EQ(mails, std::vector<std::string>{"Ann, Bob|Subject|line 1\rline 2"});
  EXPECT_GE(desk.Now(), limits.beforeComposeFill + limits.beforeComposeSend);
  EXPECT_LT(desk.Now(), 3.0);
  EXPECT_FALSE(Exists("Write Mail"));
}

// The client's answer, whole at once or built piece by piece (title first,
// then one control at a time): the error text is read only once its view
// holds it, and the confirmation's OK is pressed only once it exists.
TEST_F(Mail, ComposeTakesTheClientsAnswerOnceItIsComplete) {
  struct Case {
    Answer answer;
    double pace;
  };
  const Case cases[] = {{Answer::Refuse, 0}, {Answer::Refuse, 0.4}, {Answer::Confirm, 0}, {Answer::Confirm, 0.4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer == Answer::Refuse ? "refused" : "confirmed") + ", pace " +
                 std::to_string(c.pace));
    Mail::SetUp();  // a fresh client in front of the old one
    mails.clear();
    answer = c.answer;
    pace = c.pace;
    const double start = desk.Now();
    const MailResult r = driver().ComposeMail("annlee99", "S", "T");
    if (c.answer == Answer::Refuse) {
      EXPECT_EQ(r.outcome, MailOutcome::Refused);
      EXPECT_EQ(r.errorText, errorText);
      EXPECT_FALSE(Exists("Error"));
    } else {
      EXPECT_EQ(r.outcome, MailOutcome::Sent);
      EXPECT_EQ(mails.size(), 1u);
      EXPECT_EQ(okPresses[confirmation], 1);
      EXPECT_FALSE(desk.Exists(confirmation));
    }
    EXPECT_FALSE(Exists("Write Mail"));
    EXPECT_LT(desk.Now() - start, 4.0);
    desk.Destroy(frame);
  }
}

TEST_F(Mail, ComposeGivesUpWhenAWindowNeverComesOrNeverGoes) {
  struct Case {
    const char* what;
    bool opens;
    Answer answer;
    double elapsed;
  };
  const TimeLimits l;
  const Case cases[] = {
      {"compose window never comes", false, Answer::Close, l.windowWait},
      {"compose window never goes", true, Answer::Nothing,
       0.05 + l.beforeComposeFill + l.beforeComposeSend + l.sendAnswerWait},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    composeOpens = c.opens;
    answer = c.answer;
    const double start = desk.Now();
    MailResult r;
    const double real = RealSeconds([&] { r = driver().ComposeMail("Ann", "S", "T"); });
    EXPECT_EQ(r.outcome, MailOutcome::TimedOut);
    EXPECT_NEAR(desk.Now() - start, c.elapsed, limits.pollInterval + 1e-6);
    EXPECT_LT(real, kRealSecondsBound);
    EXPECT_FALSE(Exists("Write Mail"));  // nothing of the call stays in front
    EXPECT_TRUE(mails.empty());
    RecordProperty(c.opens ? "real_ms_never_goes" : "real_ms_never_comes",
                   static_cast<int>(real * 1000));
  }
}

// The operator's own "Write Mail" window, open before the call, in front or
// behind: the call fills and watches only the window its click opened.
TEST_F(Mail, TheOperatorsOwnWriteMailWindowIsNeitherFilledNorWatched) {
  for (const bool inFront : {false, true}) {
    SCOPED_TRACE(inFront ? "in front" : "behind");
    Mail::SetUp();  // a fresh client in front of the old one
    mails.clear();
    const MailForm own = MakeForm("Write Mail", 18);
    desk.SetTitle(own.text, "the operator's half-written mail");
    if (!inFront) desk.MoveToBack(own.window);
    const double start = desk.Now();
    const MailResult r = driver().ComposeMail("Ann", "S", "T");
    EXPECT_EQ(r.outcome, MailOutcome::Sent);
    EXPECT_EQ(mails, std::vector<std::string>{"Ann|S|T"});
    EXPECT_LT(desk.Now() - start, 3.0);
    EXPECT_TRUE(desk.Exists(own.window));
    EXPECT_EQ(desk.TitleOf(own.recipient), "");
    EXPECT_EQ(desk.TitleOf(own.text), "the operator's half-written mail");
    desk.Destroy(frame);
  }
}

// The operator opens a Write Mail window of their own while the one the
// call's click opened is still getting its controls: the call keeps to its
// own window, fills it and sends from it.
TEST_F(Mail, TheOperatorsWriteMailWindowOpenedAfterTheClickIsNotTakenForTheCalls) {
  MailForm own;
  Hwnd calls = 0;
  onWrite = [&] {
    desk.After(0.05, [&] { calls = AddChild("Write Mail"); });
    desk.After(0.3, [&] { own = MakeForm("Write Mail", 18); });
    desk.After(0.6, [&] { MakeForm("Write Mail", 18, calls); });
  };
  const MailResult r = driver().ComposeMail("Ann", "S", "T");
  EXPECT_EQ(r.outcome, MailOutcome::Sent);
  EXPECT_EQ(mails, std::vector<std::string>{"Ann|S|T"});
  EXPECT_FALSE(desk.Exists(calls));
  ASSERT_TRUE(desk.Exists(own.window));
  EXPECT_EQ(desk.TitleOf(own.recipient), "");
}

// Send is clicked only once the fields hold what was put in them. A field
// that lost its text, or a client that hung while the fields were put and
// got no time for some of them, gets the texts again once it answers; a
// client that answers only after the wait for the fields ran out gets no
// Send click, and the window goes once it answers.
TEST_F(Mail, SendWaitsUntilTheFieldsHoldTheirTexts) {
  struct Case {
    const char* what;
    double at;    // when, after the call began: the fields are put from 1.05 s (compose) or 0.75 s (forward)
    double hang;  // 0: the subject field loses its text then
    bool sent;
  };
  const TimeLimits l;
  const Case cases[] = {
      {"subject lost", 1.5, 0, true},
      {"hang while the fields are put", 1.0, 8, true},
      {"hang past the wait for the fields", 1.0, l.windowWait + 15, false},
  };
  for (const bool forward : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(forward ? "forward, " : "compose, ") + c.what);
      Mail::SetUp();  // a fresh client in front of the old one
      mails.clear();
      desk.Schedule(desk.Now() + c.at, [&] {
        if (c.hang > 0) return desk.Hang(kClientProgram, c.hang);
        const Hwnd form = driver().ChildOfClass(mdi, "AOL Child");
        desk.SetTitle(driver().NextSibling(driver().ChildOfClass(form, "_AOL_Edit"), 4), "");
      });
      const Hwnd mail = forward ? MakeOpenMail("Subject") : 0;
      const MailResult r = forward ? driver().ForwardOpenMail("(Ann Lee),", "Subject", "banner")
                                   : driver().ComposeMail("(Ann Lee),", "Subject", "banner");
      desk.RunUntil(std::max(desk.Now(), desk.HungUntil(kClientProgram)) + 5);
      EXPECT_EQ(r.outcome, c.sent ? MailOutcome::Sent : MailOutcome::TimedOut);
      EXPECT_EQ(mails, c.sent ? std::vector<std::string>{"(Ann Lee),|Subject|banner"} : std::vector<std::string>{});
      // The form went: the mail window (left to the caller after a time-out), or nothing, is in front.
      EXPECT_EQ(driver().ChildOfClass(mdi, "AOL Child"), c.sent ? 0 : mail);
      desk.Destroy(frame);
    }
  }
}

TEST_F(Mail, AnErrorWindowOpenBeforeTheSendIsNotTakenForARefusal) {
  const Hwnd stale = AddChild("Error");
  Add(stale, "_AOL_View", "an old refusal");
  delay = 2.0;  // the compose window closes only after a while
  const MailResult r = driver().ComposeMail("Ann", "S", "T");
  EXPECT_EQ(r.outcome, MailOutcome::Sent);
  EXPECT_EQ(mails.size(), 1u);
  EXPECT_TRUE(desk.Exists(stale));
}

TEST_F(Mail, AClientDialogOpenBeforeTheSendIsNotTakenForTheConfirmation) {
  const Hwnd stale = desk.Create({"_AOL_Modal", "Mail Preferences", 0, true, true});
  auto ok = std::make_shared<ScriptedHandler>();
  int pressed = 0;
  ok->keyDown = [&](Hwnd, int) { ++pressed; };
  Add(stale, "_AOL_Icon", "OK", ok);
  delay = 2.0;
  const MailResult r = driver().ComposeMail("Ann", "S", "T");
  EXPECT_EQ(r.outcome, MailOutcome::Sent);
  EXPECT_EQ(mails.size(), 1u);  // the client sent it: nobody closed the window first
  EXPECT_EQ(pressed, 0);
  EXPECT_TRUE(desk.Exists(stale));
}

// A notice the client shows unasked, "America Online" with an OK like the
// confirmation: never taken for it, never touched, and it hides no
// confirmation that comes up behind it.
TEST_F(Mail, AnUnaskedNoticeIsNotTheConfirmation) {
  struct Case {
    const char* what;
    bool noticeBeforeSend;  // else it comes up half a second after the send click
    Answer answer;
  };
  const Case cases[] = {
      {"notice kept on top from before the send, confirmation behind it", true, Answer::Confirm},
      {"notice after the send, the client slow to send", false, Answer::Close},
      {"notice after the send, the client slow to confirm", false, Answer::Confirm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mail::SetUp();  // a fresh client in front of the old one
    mails.clear();
    okPresses.clear();
    answer = c.answer;
    delay = 2.0;
    Hwnd notice = 0;
    if (c.noticeBeforeSend) notice = MakeDialog("You have new mail!", true);
    onSend = [&] {
      if (!c.noticeBeforeSend) desk.After(0.5, [&] { notice = MakeDialog("You have new mail!", true); });
    };
    const double start = desk.Now();
    const MailResult r = driver().ComposeMail("Ann", "S", "T");
    EXPECT_EQ(r.outcome, MailOutcome::Sent);
    EXPECT_EQ(mails.size(), 1u);  // the client did send it
    // Not before the client's answer to the send click, and soon after it.
    const double answered = 2 * delay + limits.beforeComposeFill + limits.beforeComposeSend;
    EXPECT_GE(desk.Now() - start, answered);
    EXPECT_LT(desk.Now() - start, answered + 1.0);
    EXPECT_TRUE(desk.Exists(notice));
    EXPECT_EQ(okPresses[notice], 0);
    if (c.answer == Answer::Confirm) {
      EXPECT_EQ(okPresses[confirmation], 1);
    }
    EXPECT_FALSE(Exists("Write Mail"));
    onSend = nullptr;
    desk.Destroy(notice);
    desk.Destroy(frame);
  }
}

// Once the send icon was clicked the mail may go at any moment: an answer that
// comes later than a window would is still the answer, and a client that
// ends (or ends and starts again) meanwhile gives no word on the mail.
TEST_F(Mail, AfterTheSendClickTheAnswerIsWaitedForAndAClientThatEndsGivesNoWord) {
  enum class Then { AnswerLate, ClientEnds, ClientStartsAgain };
  struct Case {
    const char* what;
    bool forward;
    Answer answer;
    Then then;
    MailOutcome outcome;
  };
  const Case cases[] = {
      {"compose closed late", false, Answer::Close, Then::AnswerLate, MailOutcome::Sent},
      {"compose confirmed late", false, Answer::Confirm, Then::AnswerLate, MailOutcome::Sent},
      {"forward closed late", true, Answer::Close, Then::AnswerLate, MailOutcome::Sent},
      {"forward refused late", true, Answer::Refuse, Then::AnswerLate, MailOutcome::Refused},
      {"client ends during a compose", false, Answer::Nothing, Then::ClientEnds, MailOutcome::TimedOut},
      {"client ends during a forward", true, Answer::Nothing, Then::ClientEnds, MailOutcome::TimedOut},
      {"client starts again during a compose", false, Answer::Nothing, Then::ClientStartsAgain,
       MailOutcome::TimedOut},
      {"client starts again during a forward", true, Answer::Nothing, Then::ClientStartsAgain,
       MailOutcome::TimedOut},
  };
  const TimeLimits l;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mail::SetUp();  // a fresh client in front of the old one
    mails.clear();
    answer = c.answer;
    delay = 0.05;
    onSend = [&] {
      if (c.then == Then::AnswerLate) {
        delay = l.windowWait + 10;
        return;
      }
      desk.After(1.0, [&] {
        desk.Destroy(frame);
        if (c.then == Then::ClientStartsAgain) Mail::SetUp();
      });
    };
    if (c.forward) MakeOpenMail("Subject");
    const MailResult r = c.forward ? driver().ForwardOpenMail("(Ann Lee),", "Subject", "banner")
                                   : driver().ComposeMail("(Ann Lee),", "Subject", "banner");
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(mails.size(), c.outcome == MailOutcome::Sent ? 1u : 0u);
    onSend = nullptr;
    desk.Destroy(frame);
  }
}

TEST_F(Mail, ComposeWithoutClientReturnsAtOnce) {
  desk.Destroy(frame);
  const MailResult r = driver().ComposeMail("Ann", "S", "T");
  EXPECT_EQ(r.outcome, MailOutcome::TimedOut);
  EXPECT_EQ(desk.Now(), 0.0);
}

// --- ForwardOpenMail ----------------------------------------------------------------------

TEST_F(Mail, ForwardSendsTheTextsAndClosesTheMailWindow) {
  const Hwnd mail = MakeOpenMail("Cats & dogs");
  const MailResult r = driver().ForwardOpenMail("(Ann Lee),", "Cats & dogs", "banner");
  EXPECT_EQ(r.outcome, MailOutcome::Sent);
  EXPECT_EQ(mails, std::vector<std::string>{"(Ann Lee),|Cats & dogs|banner"});
  EXPECT_FALSE(desk.Exists(mail));
  EXPECT_EQ(forwardClicks, 1);
  const TimeLimits l;
  EXPECT_GE(desk.Now(), l.afterForwardClick + l.beforeForwardFill + 3 * l.afterForwardField);
  EXPECT_LT(desk.Now(), 2.5);
}

TEST_F(Mail, ARefusedForwardLeavesTheErrorAndForwardWindowsOpen) {
  for (const double errorPace : {0.0, 0.4}) {
    SCOPED_TRACE("error window pace " + std::to_string(errorPace));
    Mail::SetUp();  // a fresh client in front of the old one
    answer = Answer::Refuse;
    pace = errorPace;
    const Hwnd mail = MakeOpenMail("Subject");
    const MailResult r = driver().ForwardOpenMail("(Ann Lee),", "Subject", "banner");
    EXPECT_EQ(r.outcome, MailOutcome::Refused);
    EXPECT_EQ(r.errorText, errorText);  // read once its view holds it
    EXPECT_FALSE(desk.Exists(mail));
    EXPECT_EQ(driver().ChildOfClass(mdi, "AOL Child"), r.errorWindow);
    EXPECT_EQ(driver().WindowTitle(r.errorWindow), "Error");
    EXPECT_EQ(driver().WindowTitle(r.formWindow), "Subject");  // the forward window, titled after the mail
    desk.Destroy(frame);
  }
}

TEST_F(Mail, ForwardGoesOnWhenANewWindowIsInFrontWhateverItsTitle) {
  // The forward window has the same title as the mail: still a new window.
  const Hwnd mail = MakeOpenMail("Same");
  EXPECT_EQ(driver().ForwardOpenMail("x", "Same", "t").outcome, MailOutcome::Sent);
  EXPECT_FALSE(desk.Exists(mail));
  EXPECT_EQ(forwardClicks, 1);
}

// The operator opens a "Write Mail" window of their own while a mail is
// being forwarded, in front of the mail or of the forward window, and closes
// it a while later: it is neither filled nor taken for the forward window,
// and its closing is not the forward's answer.
TEST_F(Mail, TheOperatorsOwnWriteMailWindowIsNotTakenForTheForward) {
  for (const double opensAt : {0.01, 0.1}) {
    SCOPED_TRACE("the operator's window at " + std::to_string(opensAt));
    Mail::SetUp();  // a fresh client in front of the old one
    mails.clear();
    const double start = desk.Now();
    const Hwnd mail = MakeOpenMail("Subject");
    MailForm own;
    desk.Schedule(start + opensAt, [&] { own = MakeForm("Write Mail", 18); });
    desk.Schedule(start + 3, [&] { desk.Destroy(own.window); });
    const MailResult r = driver().ForwardOpenMail("(Ann Lee),", "Subject", "banner");
    EXPECT_EQ(r.outcome, MailOutcome::Sent);
    EXPECT_EQ(mails, std::vector<std::string>{"(Ann Lee),|Subject|banner"});
    EXPECT_FALSE(desk.Exists(mail));
    EXPECT_EQ(desk.TitleOf(own.recipient), "");
    desk.Destroy(frame);
  }
}

// The client counts every click: a click repeated while a slow client is
// still opening the forward window would open a second one, left in front.
TEST_F(Mail, ASlowClientGetsOneForwardClickAndNoWindowIsLeft) {
  for (const double slow : {0.05, 0.5, 3.0}) {
    SCOPED_TRACE("reaction after " + std::to_string(slow));
    Mail::SetUp();  // a fresh client in front of the old one
    delay = slow;
    forwardClicks = 0;
    mails.clear();
    const Hwnd room = AddChild("Lobby");
    const Hwnd mail = MakeOpenMail("Subject");
    EXPECT_EQ(driver().ForwardOpenMail("(Ann Lee),", "Subject", "banner").outcome, MailOutcome::Sent);
    desk.RunUntil(desk.Now() + 10);
    EXPECT_EQ(forwardClicks, 1);
    EXPECT_EQ(mails, std::vector<std::string>{"(Ann Lee),|Subject|banner"});
    EXPECT_FALSE(desk.Exists(mail));
    EXPECT_EQ(driver().ChildOfClass(mdi, "AOL Child"), room);
    desk.Destroy(frame);
  }
}

TEST_F(Mail, AMailWindowThatGetsItsIconsLateIsForwardedOnceTheyCome) {
  const Hwnd mail = AddChild("Late icons");
  Add(mail, "_AOL_Icon");
  desk.Schedule(1.0, [&] {
    AddMany(mail, "_AOL_Icon", 7);
    Add(mail, "_AOL_Icon", "", Clicks([this] {
      ++forwardClicks;
      desk.After(delay, [this] { MakeForm("Fwd: Late icons", 14); });
    }));
  });
  const MailResult r = driver().ForwardOpenMail("x", "Late icons", "t");
  EXPECT_EQ(r.outcome, MailOutcome::Sent);
  EXPECT_EQ(forwardClicks, 1);
  EXPECT_FALSE(desk.Exists(mail));
}

TEST_F(Mail, ForwardWaitsForTheMailWindowWhileEventsRun) {
  // The mail window comes from an event: the first wait must let it run.
  desk.Schedule(3.0, [&] { MakeOpenMail("Late"); });
  const MailResult r = driver().ForwardOpenMail("x", "Late", "t");
  EXPECT_EQ(r.outcome, MailOutcome::Sent);
  EXPECT_GE(desk.Now(), 3.0);
}

TEST_F(Mail, ForwardGivesUpWhenAWindowNeverComesOrNeverGoes) {
  const TimeLimits l;
  struct Case {
    const char* what;
    bool mailOpen, forwardOpens;
    Answer answer;
    double minElapsed, maxElapsed;
  };
  const Case cases[] = {
      {"no mail window", false, true, Answer::Close, l.windowWait, l.windowWait + 0.05},
      {"forward window never comes", true, false, Answer::Close, l.windowWait,
       l.windowWait + l.afterForwardClick + 0.05},
      {"forward window never goes", true, true, Answer::Nothing, l.sendAnswerWait + 1.6,
       l.sendAnswerWait + 1.6 + 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mail::SetUp();  // a fresh client in front of the old one
    forwardOpens = c.forwardOpens;
    answer = c.answer;
    forwardClicks = 0;
    const Hwnd mail = c.mailOpen ? MakeOpenMail("Subject") : AddChild("Lobby");
    const double start = desk.Now();
    MailResult r;
    const double real = RealSeconds([&] { r = driver().ForwardOpenMail("x", "Subject", "t"); });
    EXPECT_EQ(r.outcome, MailOutcome::TimedOut);
    EXPECT_GE(desk.Now() - start, c.minElapsed);
    EXPECT_LE(desk.Now() - start, c.maxElapsed);
    EXPECT_LT(real, kRealSecondsBound);
    EXPECT_TRUE(desk.Exists(mail));  // left as it was
    // A forward window that got no answer is closed: the mail is in front again.
    EXPECT_EQ(driver().ChildOfClass(mdi, "AOL Child"), mail);
    // Forward is clicked once: the client counts every click.
    EXPECT_EQ(forwardClicks, c.mailOpen ? 1 : 0);
    desk.Destroy(frame);
  }
}

TEST_F(Mail, AForwardWindowWithoutFieldsIsWaitedForAsAWhole) {
  // The window in front after Forward never gets its fields: the short look
  // for the recipient field ends, then the wait for the whole window runs out.
  const Hwnd mail = AddChild("Subject");
  AddMany(mail, "_AOL_Icon", 8);
  Add(mail, "_AOL_Icon", "", Clicks([this] { desk.After(delay, [this] { AddChild("Empty"); }); }));
  const MailResult r = driver().ForwardOpenMail("x", "Subject", "t");
  EXPECT_EQ(r.outcome, MailOutcome::TimedOut);
  EXPECT_TRUE(desk.Exists(mail));
  EXPECT_LT(desk.Now(), limits.windowWait + 2.0);
}

TEST_F(Mail, ForwardWithoutClientReturnsAtOnce) {
  desk.Destroy(frame);
  EXPECT_EQ(driver().ForwardOpenMail("x", "s", "t").outcome, MailOutcome::TimedOut);
  EXPECT_EQ(desk.Now(), 0.0);
}

}  // namespace
}  // namespace qv::test

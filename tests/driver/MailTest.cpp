// ComposeMail and ForwardOpenMail on hand-built client windows whose reactions
// the test scripts: sent, refused, confirmed, or a window that never comes or
// never goes (each wait gives up after its limit, in virtual time).

#include <gtest/gtest.h>

#include "tests/driver/DesktopFixture.h"

namespace qv::test {
namespace {

enum class Answer { Close, Refuse, Confirm, Nothing };

struct MailForm {
  Hwnd window = 0, recipient = 0, subject = 0, text = 0, send = 0;
};

struct Mail : DesktopFixture {
  double delay = 0.05;                // the client's time to react to a click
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
  MailForm MakeForm(const std::string& title, int sendSteps) {
    MailForm f;
    f.window = AddChild(title);
    f.recipient = Add(f.window, "_AOL_Edit");
    AddMany(f.window, "_AOL_Static", 3);
    f.subject = Add(f.window, "_AOL_Edit", "Fwd: client's subject");
    f.text = Add(f.window, "RICHCNTL");
    AddMany(f.window, "_AOL_Icon", sendSteps);
    f.send = Add(f.window, "_AOL_Icon", "", Clicks([this, f] { desk.After(delay, [this, f] { Answered(f); }); }));
    Add(f.window, "_AOL_Icon");
    return f;
  }

  void Answered(const MailForm& f) {
    const std::string mail =
        desk.TitleOf(f.recipient) + "|" + desk.TitleOf(f.subject) + "|" + desk.TitleOf(f.text);
    switch (answer) {
      case Answer::Close:
        mails.push_back(mail);
        desk.Destroy(f.window);
        break;
      case Answer::Refuse: {
        const Hwnd error = AddChild("Error");
        Add(error, "_AOL_Static");
        Add(error, "_AOL_View", errorText);
        break;
      }
      case Answer::Confirm: {
        mails.push_back(mail);
        WindowSpec desc{"_AOL_Modal", "America Online"};
        const Hwnd modal = desk.Create(desc);
        Add(modal, "_AOL_Static", "Your mail has been sent.");
        Add(modal, "_AOL_Button", "OK", [this, modal] {
          auto h = std::make_shared<ScriptedHandler>();
          h->keyDown = [this, modal](Hwnd, int key) {
            if (key == kVkSpace) desk.Destroy(modal);
          };
          return h;
        }());
        break;
      }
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

TEST_F(Mail, ComposeRefusedReadsTheErrorThenClosesBothWindows) {
  answer = Answer::Refuse;
  const MailResult r = driver().ComposeMail("annlee99", "S", "T");
  EXPECT_EQ(r.outcome, MailOutcome::Refused);
  EXPECT_EQ(r.errorText, errorText);
  EXPECT_FALSE(Exists("Error"));
  EXPECT_FALSE(Exists("Write Mail"));
}

TEST_F(Mail, ComposeConfirmedByTheClientsDialogCountsAsSent) {
  answer = Answer::Confirm;
  const MailResult r = driver().ComposeMail("Ann", "S", "T");
  EXPECT_EQ(r.outcome, MailOutcome::Sent);
  EXPECT_EQ(desk.FindTopLevel("_AOL_Modal", "", true), 0u);  // OK pressed
  EXPECT_FALSE(Exists("Write Mail"));
  EXPECT_EQ(mails.size(), 1u);
}

TEST_F(Mail, ComposeGivesUpWhenAWindowNeverComesOrNeverGoes) {
  struct Case {
    const char* what;
    bool opens;
    Answer answer;
    double elapsed;
    bool writeLeftOpen;
  };
  const TimeLimits l;
  const Case cases[] = {
      {"compose window never comes", false, Answer::Close, l.windowWait, false},
      {"compose window never goes", true, Answer::Nothing,
       0.05 + l.beforeComposeFill + l.beforeComposeSend + l.windowWait, true},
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
    EXPECT_EQ(Exists("Write Mail"), c.writeLeftOpen);  // the client is left as it is
    EXPECT_TRUE(mails.empty());
    RecordProperty(c.opens ? "real_ms_never_goes" : "real_ms_never_comes",
                   static_cast<int>(real * 1000));
    desk.Destroy(driver().ChildOfTitle(mdi, "Write Mail"));
  }
}

TEST_F(Mail, AnotherWriteMailWindowKeepsTheWatchGoingUntilItCloses) {
  const Hwnd other = AddChild("Write Mail");
  desk.MoveToBack(other);
  desk.Schedule(10.0, [&] { desk.Destroy(other); });
  const MailResult r = driver().ComposeMail("Ann", "S", "T");
  EXPECT_EQ(r.outcome, MailOutcome::Sent);
  EXPECT_NEAR(desk.Now(), 10.0, limits.pollInterval + 1e-6);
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
  answer = Answer::Refuse;
  const Hwnd mail = MakeOpenMail("Subject");
  const MailResult r = driver().ForwardOpenMail("(Ann Lee),", "Subject", "banner");
  EXPECT_EQ(r.outcome, MailOutcome::Refused);
  EXPECT_EQ(r.errorText, errorText);
  EXPECT_FALSE(desk.Exists(mail));
  EXPECT_EQ(driver().ChildOfClass(mdi, "AOL Child"), driver().ChildOfTitle(mdi, "Error"));
  EXPECT_TRUE(Exists("Subject"));  // the forward window, titled after the mail
}

TEST_F(Mail, ForwardGoesOnWhenANewWindowIsInFrontWhateverItsTitle) {
  // The forward window has the same title as the mail: still a new window.
  const Hwnd mail = MakeOpenMail("Same");
  EXPECT_EQ(driver().ForwardOpenMail("x", "Same", "t").outcome, MailOutcome::Sent);
  EXPECT_FALSE(desk.Exists(mail));
  EXPECT_EQ(forwardClicks, 1);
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
      {"forward window never goes", true, true, Answer::Nothing, l.windowWait + 1.6,
       l.windowWait + 1.6 + 0.2},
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
    // Forward is clicked at most once per pause, never in a tight loop.
    EXPECT_LE(forwardClicks, static_cast<int>(l.windowWait / l.afterForwardClick) + 1);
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

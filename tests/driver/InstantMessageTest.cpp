// SendInstantMessage and SetMailPreferences on a hand-built client frame that
// answers the keystrokes as the test says.

#include <gtest/gtest.h>

#include "tests/driver/DesktopFixture.h"

namespace qv::test {
namespace {

// Plays a client that reacts to the driver's keystrokes and clicks, and checks what the driver did
// and how long it took on the desktop's own clock. Keystrokes reach the frame's handler and go to
// OnKeys, which schedules MakeIm or MakePrefs after the delay; the clicks in those windows record
// what was sent and then schedule the client's answer. A test sets the switches first, makes the
// driver call, and then reads the records. Switches and records last for the whole test, so tests
// that loop over cases set them again in each round.
enum class ImAnswer { Close, MessageBox, Nothing };

struct Keys : DesktopFixture {
  double delay = 0.05;
  double pace = 0;  // > 0: the instant message window gets its controls one by one
  bool imOpens = true;
  ImAnswer imAnswer = ImAnswer::Close;
  bool prefsOpen = true;
  bool prefsClose = true;
  std::string typed;                    // keystrokes the frame received
  std::vector<std::string> ims;         // "to|message"
  std::vector<std::string> checks;      // "first=0", "second=1"
  int prefsConfirmed = 0;
  // Lets "p" open the preferences only when "%m" came before it; a "p" with no "%m" earlier in the
  // test opens nothing.
  std::string pendingKeys;

  void SetUp() override {
    // Builds the frame here instead of calling MakeClient, which gives the frame no handler and so
    // could not report keystrokes.
    own = desk.Create({"ThunderRT6FormDC", "Quorvane Server By: Zantik"});
    auto frameHandler = std::make_shared<ScriptedHandler>();
    frameHandler->keys = [this](Hwnd, std::string_view k) { OnKeys(std::string(k)); };
    frame = desk.Create({"AOL Frame25", "America  Online"}, frameHandler);
    mdi = Add(frame, "MDIClient");
    // Gives the tests a known starting point: they expect this window in the foreground after a
    // call.
    desk.Activate(own);
  }

  void OnKeys(const std::string& k) {
    typed += k + " ";
    if (k == "^i" && imOpens) desk.After(delay, [this] { MakeIm(); });
    if (k == "%m") pendingKeys = k;
    if (k == "p" && pendingKeys == "%m" && prefsOpen) desk.After(delay, [this] { MakePrefs(); });
  }

  std::shared_ptr<ScriptedHandler> OnClick(std::function<void()> f) {
    auto h = std::make_shared<ScriptedHandler>();
    h->click = [f = std::move(f)](Hwnd) { f(); };
    return h;
  }

  // The window whole at once, or, with a pace, title first and then one
  // control every `pace` seconds.
  void MakeIm() {
    const Hwnd im = AddChild("Send Instant Message");
    // The pieces and the click may run long after this method has returned, so the two handles
    // live in shared storage: the pieces fill them in and the click reads them.
    auto to = std::make_shared<Hwnd>(0), text = std::make_shared<Hwnd>(0);
    std::vector<std::function<void()>> pieces;
    pieces.push_back([this, im, to] { *to = Add(im, "_AOL_Edit"); });
    pieces.push_back([this, im, text] { *text = Add(im, "RICHCNTL"); });
    // Nine icons that do nothing come before the one that sends, so a driver that clicks an
    // earlier icon leaves no entry in ims.
    for (int i = 0; i < 9; ++i) pieces.push_back([this, im] { Add(im, "_AOL_Icon"); });
    pieces.push_back([this, im, to, text] {
      Add(im, "_AOL_Icon", "", OnClick([this, im, to, text] {
        desk.After(delay, [this, im, to, text] {
          if (imAnswer == ImAnswer::Nothing) return;
          // The texts are read from the controls before the window holding them is destroyed.
          ims.push_back(desk.TitleOf(*to) + "|" + desk.TitleOf(*text));
          if (imAnswer == ImAnswer::Close) desk.Destroy(im);
          // The instant message window stays open behind this box; the test expects both gone
          // after the call, so here the client closes neither.
          if (imAnswer == ImAnswer::MessageBox)
            desk.Create({"#32770", "America Online", 0, true, true});
        });
      }));
    });
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (pace > 0) {
        // There are 12 pieces: with a pace of 0.2 the first control comes 0.2 s after the window
        // and the send icon last, after 2.4 s.
        desk.After(pace * static_cast<double>(i + 1), pieces[i]);
      } else {
        pieces[i]();
      }
    }
  }

  void MakePrefs() {
    const Hwnd dialog = desk.Create({"_AOL_Modal", "Mail Preferences", 0, true, true});
    auto box = [this](const char* name) {
      auto h = std::make_shared<ScriptedHandler>();
      h->check = [this, name](Hwnd, bool on) { checks.push_back(std::string(name) + "=" + (on ? "1" : "0")); };
      return h;
    };
    Add(dialog, "_AOL_Static");
    Add(dialog, "_AOL_Checkbox", "", box("first"));
    Add(dialog, "_AOL_Checkbox", "", box("second"));
    // Never expected in checks: a driver that set this box too would add a third record and fail
    // the comparison.
    Add(dialog, "_AOL_Checkbox", "", box("third"));
    Add(dialog, "_AOL_Icon", "", OnClick([this, dialog] {
      // Counted even if the dialog then stays open, so a test can tell a dialog that was confirmed
      // but never went from one that was never confirmed.
      ++prefsConfirmed;
      if (prefsClose) desk.After(delay, [this, dialog] { desk.Destroy(dialog); });
    }));
  }
};

TEST_F(Keys, AnInstantMessageGoesOutAndTheFocusComesBack) {
  struct Case {
    ImAnswer answer;
    double pace;
  };
  const Case cases[] = {{ImAnswer::Close, 0}, {ImAnswer::MessageBox, 0}, {ImAnswer::Close, 0.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pace " + std::to_string(c.pace));
    imAnswer = c.answer;
    pace = c.pace;
    ims.clear();
    typed.clear();
    const double start = desk.Now();
    driver().SendInstantMessage("$IM_OFF", "Quorvane");
    EXPECT_EQ(ims, std::vector<std::string>{"$IM_OFF|Quorvane"});
    EXPECT_EQ(driver().ChildOfTitle(mdi, "Send Instant Message"), 0u);
    EXPECT_EQ(desk.FindTopLevel("#32770", "America Online", false), 0u);
    EXPECT_EQ(desk.Foreground(), own);
    EXPECT_EQ(typed, "^i ");
    // With a pace of 0.2 the window opens at 0.05 s and its send icon comes at 2.45 s; the bound
    // is 3.4 s, which leaves about a second for everything else.
    EXPECT_LT(desk.Now() - start, 12 * c.pace + 1.0);
  }
}

TEST_F(Keys, AnEmptyRecipientOrMessageTouchesNothing) {
  driver().SendInstantMessage("", "Quorvane");
  driver().SendInstantMessage("$IM_ON", "");
  EXPECT_EQ(typed, "");
  EXPECT_EQ(desk.Foreground(), own);
  // The clock still stands at its start, so the calls returned without waiting.
  EXPECT_EQ(desk.Now(), 0.0);
}

TEST_F(Keys, WithoutAClientFrameBothReturnAtOnce) {
  desk.Destroy(frame);
  driver().SendInstantMessage("$IM_OFF", "Quorvane");
  driver().SetMailPreferences();
  EXPECT_EQ(desk.Now(), 0.0);
  EXPECT_EQ(desk.Foreground(), own);
}

TEST_F(Keys, InstantMessageGivesUpWhenItsWindowNeverComesOrNeverGoes) {
  struct Case {
    const char* what;
    bool opens;
    ImAnswer answer;
    bool imLeftOpen;
  };
  // The order matters: the second case leaves its window open, and a case run after it would find
  // that window.
  const Case cases[] = {
      {"never comes", false, ImAnswer::Close, false},
      {"never goes", true, ImAnswer::Nothing, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    imOpens = c.opens;
    imAnswer = c.answer;
    const double start = desk.Now();
    const double real = RealSeconds([&] { driver().SendInstantMessage("$IM_ON", "Quorvane"); });
    // A window that never comes costs one full wait. One that never goes first takes 0.05 s to
    // appear, and then the wait for its closing runs out.
    const double expected = limits.windowWait + (c.opens ? delay : 0.0);
    EXPECT_NEAR(desk.Now() - start, expected, limits.pollInterval + 1e-6);
    EXPECT_LT(real, kRealSecondsBound);
    EXPECT_EQ(driver().ChildOfTitle(mdi, "Send Instant Message") != 0, c.imLeftOpen);
    EXPECT_EQ(desk.Foreground(), own);
  }
}

TEST_F(Keys, MailPreferencesClearTheFirstBoxSetTheSecondAndConfirm) {
  driver().SetMailPreferences();
  EXPECT_EQ(typed, "%m p ");
  EXPECT_EQ(checks, (std::vector<std::string>{"first=0", "second=1"}));
  EXPECT_EQ(prefsConfirmed, 1);
  EXPECT_EQ(desk.FindTopLevel("_AOL_Modal", "Mail Preferences", false), 0u);
  EXPECT_LT(desk.Now(), 1.0);
}

TEST_F(Keys, MailPreferencesGiveUpWhenTheDialogNeverComesOrNeverGoes) {
  struct Case {
    const char* what;
    bool opens, closes;
    int confirmed;
  };
  const Case cases[] = {{"never comes", false, true, 0}, {"never goes", true, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefsOpen = c.opens;
    prefsClose = c.closes;
    prefsConfirmed = 0;
    const double start = desk.Now();
    const double real = RealSeconds([&] { driver().SetMailPreferences(); });
    // The same sum as for the instant message: one full wait, plus the 0.05 s the dialog needs to
    // appear if it opens at all.
    const double expected = limits.windowWait + (c.opens ? delay : 0.0);
    EXPECT_NEAR(desk.Now() - start, expected, limits.pollInterval + 1e-6);
    EXPECT_LT(real, kRealSecondsBound);
    EXPECT_EQ(prefsConfirmed, c.confirmed);
    desk.Destroy(desk.FindTopLevel("_AOL_Modal", "Mail Preferences", false));
  }
}

}  // namespace
}  // namespace qv::test

/*
 * Plays the AOL client as a set of windows made through a ClientHost: frame, chat rooms,
 * mailboxes, mail forms, instant messages and dialogs. A window is first described as a Plan, then
 * made piece by piece by Put, and its controls carry the callbacks that answer clicks and keys.
 * Many of those answers are put off through Later, so a window can close between the click and the
 * reaction; callbacks therefore hold weak pointers and check Alive before they act. What the user
 * of the windows brings about is noted in record_ with the host's time. Quit cancels the reactions
 * under way and drops the windows, after which StartAgain can build them anew.
 */
#include "client/AolClient.h"

#include <algorithm>

#include "client/ClientTexts.h"

namespace qv {

using namespace aol;

// A window as the client puts it on the screen: the window itself (piece 0),
// then its controls in z-order, front to back, each under an earlier piece.
struct AolClient::Plan {
  struct Piece {
    std::size_t parent = 0;  // index of an earlier piece (unused for piece 0)
    std::string className;
    std::string text;
    std::shared_ptr<Control> control;  // may be null
  };
  WindowId root = 0;      // the parent of piece 0; 0: a top-level window
  bool activate = false;  // top-level: becomes the foreground window
  std::vector<Piece> pieces;
  // Window ids by piece index, 0 for a piece that has not been made. PutPiece looks up parents
  // here.
  std::vector<WindowId> made;

  // Adds a piece under piece `parent`; gives its index.
  std::size_t Add(std::size_t parent, const char* cls, std::string text = {},
                  std::shared_ptr<Control> control = nullptr) {
    pieces.push_back({parent, cls, std::move(text), std::move(control)});
    return pieces.size() - 1;
  }
};

// The id stays with the mail while positions shift as others are deleted, so an open mail window
// can still name the mail it shows.
struct AolClient::BoxMail {
  int id = 0;
  MailEntry entry;
};

// The rows of `tree` stand in the same order as the mails in the box, since a selected row is used
// directly as an index into it. Whatever removes a mail has to remove its row too.
struct AolClient::MailboxState {
  Mailbox which = Mailbox::NewMail;
  WindowId window = 0;
  std::shared_ptr<ListControl> tree;
};

// Holds its own copy of the subject and the id and no reference into the box. Forward thus still
// works after the mail has been deleted there.
struct AolClient::OpenMail {
  Mailbox box = Mailbox::NewMail;
  int id = 0;
  std::string subject;
  WindowId window = 0;
};

// The fields are kept so that DeliverMail can read their text from the host at the moment of
// sending.
struct AolClient::MailForm {
  MailKind kind = MailKind::New;
  bool operatorOwn = false;  // opened by the operator (compose action)
  WindowId window = 0;
  std::shared_ptr<Control> recipient;
  std::shared_ptr<Control> subject;
  std::shared_ptr<Control> text;
  WindowId error = 0;  // the error window that refused it
};

struct AolClient::ImForm {
  WindowId window = 0;
  std::shared_ptr<Control> recipient;
  std::shared_ptr<Control> message;
};

// The boxes hold the changes until OK is clicked; Cancel closes the window and leaves the stored
// preferences as they were.
struct AolClient::PrefsDialog {
  WindowId window = 0;
  std::shared_ptr<CheckBox> first;
  std::shared_ptr<CheckBox> second;
};

namespace {

// A room holds at most this many people.
constexpr std::size_t kRoomCapacity = 23;

// Filler icon titles; the working icons are put at their places among them.
const char* const kIconNames[] = {"Read",      "Write",    "Mail Center",  "Print",       "My Files",  "My AOL",
                                  "Favorites", "Internet", "Channels",     "People",      "Quotes",    "Perks",
                                  "Weather",   "Font",     "Size",         "Bold",        "Italic",    "Underline",
                                  "Color",     "Attach",   "Address Book", "Spell Check", "Send Later"};

const char* IconName(int i) {
  // The list wraps around: it has 23 titles, so index 23 gives "Read" again. The index must not be
  // negative.
  const int n = static_cast<int>(sizeof kIconNames / sizeof kIconNames[0]);
  return kIconNames[i % n];
}

// The controls that answer WM_GETTEXT from a content of their own.
bool KeepsContent(const std::string& cls) { return cls == kRichClass || cls == kEditClass || cls == kViewClass; }

// A control without behaviour of its own, used where the client only needs to learn the window's
// id.
std::shared_ptr<Control> Bare() { return std::make_shared<Control>(); }

std::shared_ptr<Clickable> OnClick(std::function<void()> fn) { return std::make_shared<Clickable>(std::move(fn)); }

}  // namespace

AolClient::AolClient(ClientHost& host, ClientConfig config) : host_(host), config_(std::move(config)) {
  prefFirst_ = config_.prefFirst;
  prefSecond_ = config_.prefSecond;
  // One counter serves both boxes, so no two starting mails share an id.
  for (const MailEntry& e : config_.newMail) newMail_.push_back({nextMailId_++, e});
  for (const MailEntry& e : config_.flashMail) flashMail_.push_back({nextMailId_++, e});
  if (config_.present) Build();
  // Set only after Build, so the windows present at the start are made at once whatever the pace.
  // Windows made later, also by StartAgain, follow the pace.
  started_ = true;
}

// The host may still hold reactions that point to this object; Quit marks them dead before the
// members go.
AolClient::~AolClient() { Quit(); }

// --- Making windows ----------------------------------------------------------------

WindowId AolClient::Put(const std::shared_ptr<Plan>& plan, std::function<void()> done) {
  plan->made.assign(plan->pieces.size(), 0);
  if (plan->pieces.empty()) return 0;
  PutPiece(*plan, 0);
  // When paced, only piece 0 exists by the time Put returns. Callers can use the returned id but
  // must not count on the controls being there; work that needs them belongs in `done`.
  if (started_ && config_.pace > 0) {
    PutRest(plan, 1, std::move(done));
  } else {
    for (std::size_t i = 1; i < plan->pieces.size(); ++i) PutPiece(*plan, i);
    if (done) done();
  }
  return plan->made[0];
}

// Each step makes one piece and schedules the next, so with a pace of 0.1 s a window of four
// pieces is complete 0.3 s after its first. The callback shares ownership of the plan, which
// outlives the caller this way. If the window closes midway, `done` is never run, and whatever was
// to be built after it is not built.
void AolClient::PutRest(const std::shared_ptr<Plan>& plan, std::size_t next, std::function<void()> done) {
  if (next >= plan->pieces.size()) {
    if (done) done();
    return;
  }
  After(config_.pace, [this, plan, next, done = std::move(done)] {
    if (!Alive(plan->made[0])) return;  // closed while it was being built
    PutPiece(*plan, next);
    PutRest(plan, next + 1, done);
  });
}

void AolClient::PutPiece(Plan& plan, std::size_t index) {
  const Plan::Piece& piece = plan.pieces[index];
  NewWindow desc;
  desc.className = piece.className;
  desc.title = piece.text;
  desc.keepsContent = KeepsContent(piece.className);
  if (index == 0) {
    desc.parent = plan.root;
    // A window inside the MDI area comes in front of its siblings, whereas only a top-level window
    // can ask to be the foreground window.
    desc.atFront = plan.root != 0;
    desc.activate = plan.root == 0 && plan.activate;
  } else {
    desc.parent = plan.made[piece.parent];
    // A parent that was not made leaves this piece unmade as well. Its id stays 0, so the pieces
    // under it are skipped in the same way.
    if (desc.parent == 0) return;
  }
  const WindowId id = host_.Create(desc, piece.control);
  plan.made[index] = id;
  // The id is known only after Create, so a control is tied to its window here and not when the
  // plan is drawn up.
  if (piece.control) piece.control->Bind(id);
}

// The root is 0 when there is no MDI area, and Put would then make a top-level window. Callers
// have to rule that out, by testing the root or by asking MdiArea beforehand.
std::shared_ptr<AolClient::Plan> AolClient::ChildPlan(std::string title) {
  auto plan = std::make_shared<Plan>();
  plan->root = MdiArea();
  plan->pieces.push_back({0, kChildClass, std::move(title), nullptr});
  return plan;
}

std::shared_ptr<Clickable> AolClient::Reaction(std::function<void()> react) {
  // One flag shared by the click handler and the delayed reaction. With mergeEarlyClicks set,
  // three clicks before the reaction runs cause one reaction; without it they cause three.
  auto pending = std::make_shared<bool>(false);
  return OnClick([this, pending, react = std::move(react)] {
    if (config_.mergeEarlyClicks && *pending) return;
    *pending = true;
    Later([pending, react] {
      *pending = false;
      // Runs after the flag is cleared, so a click that arrives while the reaction is at work
      // starts a new one.
      react();
    });
  });
}

void AolClient::After(double delay, std::function<void()> reaction) {
  // Holds the token of the present session weakly. Quit sets that token to false and replaces it,
  // so a reaction scheduled before Quit does nothing, even if the client has been started again by
  // then or no longer exists.
  std::weak_ptr<bool> alive = alive_;
  host_.After(delay, [alive, reaction = std::move(reaction)] {
    auto a = alive.lock();
    if (a && *a) reaction();
  });
}

bool AolClient::Alive(WindowId window) const { return window != 0 && host_.Exists(window); }

WindowId AolClient::Frame() const { return frame_ ? frame_->Id() : 0; }
// Unlike the other lookups this one also checks that the window still exists, because new windows
// are created under it.
WindowId AolClient::MdiArea() const { return mdi_ && Alive(mdi_->Id()) ? mdi_->Id() : 0; }
WindowId AolClient::TranscriptField() const { return transcript_ ? transcript_->Id() : 0; }
WindowId AolClient::EntryField() const { return entry_ ? entry_->Id() : 0; }

std::string AolClient::Speaker() const {
  return config_.screenName.empty() ? std::string(kGuestName) : config_.screenName;
}

WindowId AolClient::MailboxWindow(Mailbox which) const {
  for (const auto& box : mailboxes_) {
    // A closed mailbox can stay in the list until the next one is opened, so a match on the kind
    // alone is not enough.
    if (box->which == which && Alive(box->window)) return box->window;
  }
  return 0;
}

// --- Start and end -------------------------------------------------------------------

void AolClient::Build() {
  running_ = true;
  // The windows are chained by callbacks, since a paced window is not complete when Put returns.
  // The frame needs its MDI area before a child window can be planned.
  BuildFrame([this] {
    auto room = [this] { BuildChatRoom(kChatRoomTitle); };  // in front of the welcome window
    // Without a screen name there is no welcome window, and the chat room follows the frame
    // directly.
    if (config_.screenName.empty()) {
      room();
    } else {
      BuildWelcome(room);
    }
  });
}

void AolClient::Quit() {
  if (!running_) return;
  running_ = false;
  ownLinesOnTheWay_ = 0;  // their reactions never run
  *alive_ = false;
  // A new token for the next session. Reusing the old one would bring the cancelled reactions back
  // to life once it was set to true again.
  alive_ = std::make_shared<bool>(true);
  // These windows are not children of the frame, so destroying the frame would not take them
  // along.
  for (WindowId w : topLevel_) host_.Destroy(w);
  topLevel_.clear();
  if (frame_) host_.Destroy(frame_->Id());
  frame_.reset();
  mdi_.reset();
  transcript_.reset();
  entry_.reset();
  people_.reset();
  chat_ = 0;
  roomsLeft_.clear();
  mailboxes_.clear();
  mails_.clear();
  forms_.clear();
  ims_.clear();
  prefs_.reset();
  mailMenuOpen_ = false;
}

void AolClient::StartAgain() {
  // Does nothing while the client runs. Mails, preferences and the record are not touched by Quit,
  // so a mail deleted before stays deleted after the restart.
  if (running_) return;
  Build();
}

void AolClient::Hang(double seconds) { host_.Hang(seconds); }

void AolClient::BuildFrame(std::function<void()> done) {
  auto plan = std::make_shared<Plan>();
  plan->activate = true;
  frame_ = std::make_shared<KeyTarget>([this](char modifier, char key) { OnFrameKey(modifier, key); });
  plan->pieces.push_back({0, kFrameClass, kFrameTitle, frame_});
  const std::size_t toolbar = plan->Add(0, kToolbarClass);
  const std::size_t inner = plan->Add(toolbar, kInnerToolbarClass);
  plan->Add(inner, kIconClass, IconName(0));
  // The second toolbar icon opens a compose window after the reaction delay. Forms opened this way
  // are not marked as the operator's own.
  plan->Add(inner, kIconClass, IconName(1), OnClick([this] { Later([this] { OpenCompose(); }); }));
  for (int i = 2; i < 8; ++i) plan->Add(inner, kIconClass, IconName(i));
  mdi_ = Bare();
  plan->Add(0, kMdiClass, "", mdi_);
  Put(plan, std::move(done));
}

void AolClient::BuildChatRoom(std::string title) {
  chatTitle_ = title;
  auto plan = ChildPlan(std::move(title));
  if (plan->root == 0) return;
  transcript_ = Bare();
  plan->Add(0, kRichClass, "", transcript_);
  plan->Add(0, kStaticClass, "People Here");
  // The client itself is entry 0 of the people list. AppendTranscript relies on that when it makes
  // space in a full room.
  people_ = std::make_shared<ListControl>(std::vector<std::string>{Speaker()});
  plan->Add(0, kListboxClass, "", people_);
  plan->Add(0, kComboboxClass);
  plan->Add(0, kIconClass, "Notify AOL");
  plan->Add(0, kIconClass, "Chat Preferences");
  entry_ = std::make_shared<EntryBox>(
      host_, [this](std::string line) { ShowOwnLine(line); }, config_.chatLimitLines, config_.chatLimitSeconds);
  // Has the same window class as the transcript, so only the order tells the two apart: the
  // transcript is the first of its class in the room, the entry box the second.
  plan->Add(0, kRichClass, "", entry_);
  // The Send icon refers to the entry box weakly, so the icon does not keep the box alive once the
  // room's state has been dropped.
  std::weak_ptr<EntryBox> weakEntry = entry_;
  plan->Add(0, kIconClass, "Send", OnClick([weakEntry] {
              if (auto e = weakEntry.lock()) e->SendLine();
            }));
  chat_ = Put(plan);
}

void AolClient::BuildWelcome(std::function<void()> done) {
  auto plan = ChildPlan(kWelcomeOpen + config_.screenName + "!");
  // Without an MDI area `done` is not run either, so at the start no chat room would follow.
  if (plan->root == 0) return;
  plan->Add(0, kStaticClass, "You have mail");
  for (int i = 0; i < 4; ++i) plan->Add(0, kIconClass, IconName(i + 8));
  Put(plan, std::move(done));
}

// --- Chat room ------------------------------------------------------------------------

std::string AolClient::Transcript() { return host_.Text(TranscriptField()); }

void AolClient::ShowOwnLine(const std::string& line) {
  // The line is recorded as it was typed, at the moment it was said. The room gets it later and
  // without markup, so record_.said and record_.room differ in both time and text.
  record_.said.push_back({host_.Now(), line});
  // Counts lines said but not yet shown: up here, down again when the reaction puts the line into
  // the transcript.
  ++ownLinesOnTheWay_;
  Later([this, line] {
    --ownLinesOnTheWay_;
    AppendTranscript(Speaker(), StripMarkup(line));
  });
}

void AolClient::MemberSays(std::string_view name, std::string_view message) {
  // Other people's lines appear at once; the reaction delay applies only to the client's own.
  AppendTranscript(std::string(name), StripMarkup(message));
}

void AolClient::AppendTranscript(const std::string& name, const std::string& text) {
  const WindowId transcript = TranscriptField();
  if (!Alive(transcript)) return;
  std::string all = host_.Text(transcript);
  // Breaks stand between lines and never after the last one, so a text with n breaks has n + 1
  // lines.
  if (!all.empty()) all += '\r';
  all += name + ":" + kTranscriptSeparator + text;
  // Older lines scroll away: the window keeps the last kTranscriptLines.
  const auto breaks = static_cast<std::size_t>(std::count(all.begin(), all.end(), '\r'));
  if (breaks >= kTranscriptLines) {
    std::size_t cut = 0;
    // Each round moves the cut behind one more break. If the limit were 3 and the text had 3
    // breaks, thus 4 lines, the loop would run once and drop the first line, leaving 3.
    for (std::size_t dropped = 0; dropped <= breaks - kTranscriptLines; ++dropped) cut = all.find('\r', cut) + 1;
    all.erase(0, cut);
  }
  host_.SetText(transcript, all);
  record_.room.push_back({host_.Now(), name, text});
  if (people_) {
    const auto& names = people_->Entries();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      // A full room: the one who came first (after the client itself) has left.
      if (names.size() >= kRoomCapacity) people_->Remove(1);
      people_->Add(name);
    }
  }
}

void AolClient::BringChatToFront() { host_.ShowNormal(chat_); }

void AolClient::EnterRoom(std::string_view title) {
  if (!running_ || !mdi_) return;
  if (title == chatTitle_ && Alive(chat_)) return BringChatToFront();
  // The room being left stays open, with its controls stored so that a later return finds the same
  // transcript and entry box. Only one room at a time is held in chat_ and the fields beside it.
  if (Alive(chat_)) roomsLeft_.push_back({chat_, chatTitle_, transcript_, entry_, people_});
  const auto open = std::find_if(roomsLeft_.begin(), roomsLeft_.end(),
                                 [&](const RoomWindow& room) { return room.title == title && Alive(room.window); });
  // No open window bears this title, so a new room is built; it then replaces the current fields.
  if (open == roomsLeft_.end()) {
    BuildChatRoom(std::string(title));
    return;
  }
  // Moved out before the erase, which would otherwise destroy the element still being read.
  RoomWindow back = std::move(*open);
  roomsLeft_.erase(open);
  chat_ = back.window;
  chatTitle_ = std::move(back.title);
  transcript_ = std::move(back.transcript);
  entry_ = std::move(back.entry);
  people_ = std::move(back.people);
  BringChatToFront();
}

// --- Mailboxes and mail windows ---------------------------------------------------

std::vector<AolClient::BoxMail>& AolClient::Box(Mailbox which) {
  return which == Mailbox::NewMail ? newMail_ : flashMail_;
}

const std::vector<AolClient::BoxMail>& AolClient::Box(Mailbox which) const {
  return which == Mailbox::NewMail ? newMail_ : flashMail_;
}

std::vector<std::string> AolClient::MailboxSubjects(Mailbox which) const {
  std::vector<std::string> subjects;
  for (const BoxMail& m : Box(which)) subjects.push_back(m.entry.subject);
  return subjects;
}

bool AolClient::OpenMailbox(Mailbox which) {
  if (!running_ || MdiArea() == 0) return false;
  // At most one window is open for each box: a second request only brings the first back to the
  // front.
  if (const WindowId open = MailboxWindow(which)) {
    host_.ShowNormal(open);
    return true;
  }
  const bool isNew = which == Mailbox::NewMail;
  std::vector<std::string> lines;
  // The rows are written in the order of the box, which is what lets a selected row serve as an
  // index later.
  for (const BoxMail& m : Box(which)) lines.push_back(m.entry.TreeText());

  auto box = std::make_shared<MailboxState>();
  box->which = which;
  box->tree = std::make_shared<ListControl>(lines);
  auto plan = ChildPlan(isNew ? config_.screenName + kNewMailTail : std::string(kFlashMailTitle));
  if (isNew) {
    const std::size_t tabs = plan->Add(0, kTabControlClass);
    // The inner call adds the tab page and gives its index, under which the tree then goes. The
    // New Mail page comes first, so its tree is the first one in the window.
    plan->Add(plan->Add(tabs, kTabPageClass, "New Mail"), kTreeClass, "", box->tree);
    for (const char* other : {"Old Mail", "Sent Mail"}) {
      plan->Add(plan->Add(tabs, kTabPageClass, other), kTreeClass, "", std::make_shared<ListControl>());
    }
  } else {
    plan->Add(0, kTreeClass, "", box->tree);
  }
  // The callbacks hold the mailbox weakly. Once it is dropped from mailboxes_, a late click on one
  // of its icons does nothing.
  std::weak_ptr<MailboxState> weakBox = box;
  auto onSelected = [this, weakBox](void (AolClient::*act)(const std::shared_ptr<MailboxState>&)) {
    return Reaction([this, weakBox, act] {
      if (auto b = weakBox.lock()) (this->*act)(b);
    });
  };
  auto mark = [this, weakBox](bool remove) {
    return Reaction([this, weakBox, remove] {
      if (auto b = weakBox.lock()) MarkSelectedMail(b, remove);
    });
  };
  plan->Add(0, kIconClass, "Read", onSelected(&AolClient::OpenSelectedMail));
  plan->Add(0, kIconClass, "Status");
  plan->Add(0, kIconClass, "Keep As New", mark(false));  // the first icon +2
  plan->Add(0, kIconClass, "Delete", mark(true));        // the first icon +3
  // The id is filled in after the callbacks were made. They share the state object and read the id
  // only when they run.
  box->window = Put(plan);
  // Closed mailboxes are cleared out whenever a new one opens, so the list does not keep growing.
  mailboxes_.erase(
      std::remove_if(mailboxes_.begin(), mailboxes_.end(), [this](const auto& b) { return !Alive(b->window); }),
      mailboxes_.end());
  mailboxes_.push_back(box);
  return true;
}

void AolClient::MarkSelectedMail(const std::shared_ptr<MailboxState>& box, bool remove) {
  if (!Alive(box->window)) return;
  // The selection is read when the reaction runs and not at the click, so a row selected in
  // between is the one that is marked.
  const int index = box->tree->Selection();
  const auto& mails = Box(box->which);
  // A negative selection or one past the end of the box selects no mail, and nothing is recorded.
  if (index < 0 || index >= static_cast<int>(mails.size())) return;
  if (remove) {
    DeleteMail(box->which, mails[static_cast<std::size_t>(index)].id);
  } else {
    record_.kept.push_back({host_.Now(), mails[static_cast<std::size_t>(index)].entry.subject});
  }
}

// Works by id, because by the time a mail window's Delete is clicked, the mail may have moved up
// in the box or be gone.
void AolClient::DeleteMail(Mailbox which, int id) {
  auto& mails = Box(which);
  const auto it = std::find_if(mails.begin(), mails.end(), [id](const BoxMail& m) { return m.id == id; });
  if (it == mails.end()) return;  // deleted before
  // Taken before the erase, as it names the row to remove from the open window of the same box.
  // Without that removal the rows below would point to the wrong mails.
  const int index = static_cast<int>(it - mails.begin());
  record_.deleted.push_back({host_.Now(), it->entry.subject});
  mails.erase(it);
  for (const auto& box : mailboxes_) {
    if (box->which == which && Alive(box->window)) box->tree->Remove(index);
  }
}

void AolClient::OpenSelectedMail(const std::shared_ptr<MailboxState>& box) {
  if (!Alive(box->window) || MdiArea() == 0) return;
  const int index = box->tree->Selection();
  const auto& mails = Box(box->which);
  if (index < 0 || index >= static_cast<int>(mails.size())) return;
  // Only a reference into the box, so everything the window needs later is copied into `mail`.
  const BoxMail& entry = mails[static_cast<std::size_t>(index)];

  auto mail = std::make_shared<OpenMail>();
  mail->box = box->which;
  mail->id = entry.id;
  mail->subject = entry.entry.subject;
  auto plan = ChildPlan(entry.entry.subject);
  plan->Add(0, kRichClass,
            "Sent: " + entry.entry.date + "\rFrom: " + entry.entry.sender + "\r\r" + entry.entry.subject);
  for (const char* name : {"Prev", "Next", "Reply", "Reply All", "Add Address", "Print", "Save", "Keep As New"}) {
    plan->Add(0, kIconClass, name);
  }
  std::weak_ptr<OpenMail> weakMail = mail;
  plan->Add(0, kIconClass, "Forward", Reaction([this, weakMail] {  // the first icon +8
              // The form is built from the stored copy of the mail's subject, not from the box.
              if (auto m = weakMail.lock()) OpenForward(m);
            }));
  plan->Add(0, kIconClass, "Delete", Reaction([this, weakMail] {
              auto m = weakMail.lock();
              if (!m || !Alive(m->window)) return;
              DeleteMail(m->box, m->id);
              host_.Destroy(m->window);
            }));
  mail->window = Put(plan);
  mails_.erase(std::remove_if(mails_.begin(), mails_.end(), [this](const auto& m) { return !Alive(m->window); }),
               mails_.end());
  mails_.push_back(mail);
}

void AolClient::OpenForward(const std::shared_ptr<OpenMail>& mail) {
  if (!Alive(mail->window)) return;
  // The last argument is the number of icons placed before Send Now: 14 in a forward window and 18
  // in a compose window. Anything that finds Send Now by counting icons depends on these two
  // numbers.
  BuildMailForm(MailKind::Forward, kForwardOpen + mail->subject, kForwardOpen + mail->subject, 14);
}

std::shared_ptr<AolClient::MailForm> AolClient::OpenCompose() {
  return BuildMailForm(MailKind::New, kComposeTitle, "", 18);
}

void AolClient::OperatorCompose() {
  if (!running_) return;
  // The mark lets CloseOperatorCompose tell this window from compose windows opened through the
  // toolbar. The form is null when there is no MDI area.
  if (auto form = OpenCompose()) form->operatorOwn = true;
}

bool AolClient::CloseOperatorCompose() {
  // Closes one window in each call, the oldest still open, and returns false when none is left.
  for (const auto& form : forms_) {
    if (form->operatorOwn && Alive(form->window)) {
      host_.Destroy(form->window);
      return true;
    }
  }
  return false;
}

std::shared_ptr<AolClient::MailForm> AolClient::BuildMailForm(MailKind kind, std::string title, std::string subject,
                                                              int sendStep) {
  if (MdiArea() == 0) return nullptr;
  auto form = std::make_shared<MailForm>();
  form->kind = kind;
  form->recipient = std::make_shared<EditField>(host_);
  form->subject = std::make_shared<EditField>(host_);
  form->text = std::make_shared<EditField>(host_);
  auto plan = ChildPlan(std::move(title));
  plan->Add(0, kStaticClass, "Send To:");
  plan->Add(0, kEditClass, "", form->recipient);
  plan->Add(0, kStaticClass, "Copy To:");
  plan->Add(0, kEditClass, "", std::make_shared<EditField>(host_));
  plan->Add(0, kStaticClass, "Subject:");
  plan->Add(0, kEditClass, std::move(subject), form->subject);
  plan->Add(0, kRichClass, "", form->text);
  // Fills the places before Send Now with titles from "Font" on. The titles wrap, so the eleventh
  // icon is "Read" again.
  for (int i = 0; i < sendStep; ++i) plan->Add(0, kIconClass, IconName(i + 13));
  std::weak_ptr<MailForm> weakForm = form;
  plan->Add(0, kIconClass, "Send Now", Reaction([this, weakForm] {
              if (auto f = weakForm.lock()) DeliverMail(f);
            }));
  plan->Add(0, kIconClass, "Send Later");
  form->window = Put(plan);
  forms_.erase(std::remove_if(forms_.begin(), forms_.end(), [this](const auto& f) { return !Alive(f->window); }),
               forms_.end());
  forms_.push_back(form);
  return form;
}

// Reads the fields from the host, so the mail carries whatever they hold when the reaction runs.
// There are three outcomes: a refusal opens an error window and keeps the form, a new mail with
// confirmation shows a notice and keeps the form, and otherwise the form closes.
void AolClient::DeliverMail(const std::shared_ptr<MailForm>& form) {
  if (!Alive(form->window)) return;
  const std::string to = host_.Text(form->recipient->Id());
  if (Recipients(to).empty()) return;  // nobody to send to: the window stays as it is
  SentMail mail;
  mail.t = host_.Now();
  mail.kind = form->kind;
  mail.to = to;
  mail.subject = host_.Text(form->subject->Id());
  mail.text = host_.Text(form->text->Id());
  const std::vector<std::string> refused = RefusedRecipients(to, config_.refused);
  mail.refused = !refused.empty();
  // Recorded before the outcome is dealt with, so refused mails are in the record too, marked by
  // `refused`.
  record_.mails.push_back(mail);

  if (mail.refused) {
    auto plan = ChildPlan(kErrorTitle);
    plan->Add(0, kViewClass, ErrorText(refused));
    // The OK handler is made before the window has an id, so both share a cell that is filled once
    // Put returns.
    auto error = std::make_shared<WindowId>(0);
    plan->Add(0, kIconClass, kOkTitle, OnClick([this, error] { host_.Destroy(*error); }));
    *error = Put(plan);
    // Ties the error window to its form, so that CloseErrorWindows can close the two together.
    form->error = *error;
    return;
  }
  if (form->kind == MailKind::New && config_.confirm) {
    ShowNotice(kMailSentNotice);  // the compose window stays until it is closed
    return;
  }
  host_.Destroy(form->window);
}

void AolClient::ShowOkWindow(const char* cls, const char* title, const char* textClass, const char* buttonClass,
                             const std::string& text) {
  auto plan = std::make_shared<Plan>();
  plan->activate = true;
  plan->pieces.push_back({0, cls, title, nullptr});
  plan->Add(0, textClass, text);
  auto window = std::make_shared<WindowId>(0);
  plan->Add(0, buttonClass, kOkTitle, OnClick([this, window] { host_.Destroy(*window); }));
  *window = Put(plan);
  // Remembered because the window is not under the frame; Quit has to destroy it separately.
  topLevel_.push_back(*window);
}

void AolClient::ShowNotice(const std::string& text) {
  ShowOkWindow(kModalClass, kConfirmTitle, kStaticClass, kButtonClass, text);
}

void AolClient::Popup(std::string_view text) {
  if (running_) ShowNotice(std::string(text));
}

int AolClient::CloseErrorWindows() {
  int closed = 0;
  for (const auto& form : forms_) {
    // Skips forms without an error window and those whose error window has been closed already, so
    // a second call gives 0. Closing the error also gives up the refused mail, since its form goes
    // too.
    if (!Alive(form->error)) continue;
    host_.Destroy(form->error);
    host_.Destroy(form->window);
    ++closed;
  }
  return closed;
}

// --- Keys, instant messages and preferences ------------------------------------------

void AolClient::OnFrameKey(char modifier, char key) {
  // Letters count the same in either case: 'P' is 80 and becomes 112, which is 'p'.
  const char k = (key >= 'A' && key <= 'Z') ? static_cast<char>(key + 32) : key;
  const bool menuWasOpen = mailMenuOpen_;
  // Any key closes the menu; only '%' with 'm' opens it again below. The preferences therefore
  // need that key and then a plain 'p' directly after it.
  mailMenuOpen_ = false;
  if (modifier == '^' && k == 'i') {
    Later([this] { OpenInstantMessage(); });
  } else if (modifier == '%' && k == 'm') {
    mailMenuOpen_ = true;
  } else if (modifier == 0 && k == 'p' && menuWasOpen) {
    Later([this] { OpenPreferences(); });
  }
}

void AolClient::OpenInstantMessage() {
  if (MdiArea() == 0) return;
  auto im = std::make_shared<ImForm>();
  im->recipient = std::make_shared<EditField>(host_);
  im->message = std::make_shared<EditField>(host_);
  auto plan = ChildPlan(kImTitle);
  plan->Add(0, kStaticClass, "To:");
  plan->Add(0, kEditClass, "", im->recipient);
  plan->Add(0, kRichClass, "", im->message);
  // The send icon is the first icon +9.
  for (const char* name : {"Font", "Size", "Bold", "Italic", "Underline", "Color", "Link", "Smiley", "Get Info"}) {
    plan->Add(0, kIconClass, name);
  }
  std::weak_ptr<ImForm> weakIm = im;
  plan->Add(0, kIconClass, "Send", Reaction([this, weakIm] {
              if (auto i = weakIm.lock()) DeliverInstantMessage(i);
            }));
  im->window = Put(plan);
  ims_.erase(std::remove_if(ims_.begin(), ims_.end(), [this](const auto& i) { return !Alive(i->window); }), ims_.end());
  ims_.push_back(im);
}

void AolClient::DeliverInstantMessage(const std::shared_ptr<ImForm>& im) {
  if (!Alive(im->window)) return;
  const std::string to = host_.Text(im->recipient->Id());
  const std::string text = host_.Text(im->message->Id());
  // An empty recipient or an empty text sends nothing, records nothing and leaves the window open.
  if (NormalName(to).empty() || text.empty()) return;
  record_.ims.push_back({host_.Now(), to, text});
  const std::string who = NormalName(to);
  // Two special names switch instant messages off and on. They are compared in normal form, like
  // the recipient, and the message to them is recorded as well.
  if (who == NormalName(kImOff) || who == NormalName(kImOn)) {
    imOff_ = who == NormalName(kImOff);
    ShowMessageBox(imOff_ ? kImOffNotice : kImOnNotice);  // the window stays until closed
    return;
  }
  // Only an ordinary message closes its own window.
  host_.Destroy(im->window);
}

void AolClient::ShowMessageBox(const std::string& text) {
  ShowOkWindow(kMessageBoxClass, kMessageBoxTitle, "Static", "Button", text);
}

void AolClient::OpenPreferences() {
  if (prefs_ && Alive(prefs_->window)) return;  // one dialog at a time
  auto dialog = std::make_shared<PrefsDialog>();
  // The boxes start from the stored preferences, so OK without a change writes back the same
  // values.
  dialog->first = std::make_shared<CheckBox>(prefFirst_);
  dialog->second = std::make_shared<CheckBox>(prefSecond_);
  auto plan = std::make_shared<Plan>();
  plan->activate = true;
  plan->pieces.push_back({0, kModalClass, kPrefsTitle, nullptr});
  plan->Add(0, kStaticClass, "Mail Preferences");
  plan->Add(0, kCheckboxClass, "Confirm mail after it has been sent", dialog->first);
  plan->Add(0, kCheckboxClass, "Close mail after it has been sent", dialog->second);
  // This box can be ticked, but no pointer to it is kept and ConfirmPreferences does not read it.
  plan->Add(0, kCheckboxClass, "Retain all mail I send", std::make_shared<CheckBox>(true));
  std::weak_ptr<PrefsDialog> weak = dialog;
  plan->Add(0, kIconClass, kOkTitle, Reaction([this, weak] {
              if (auto d = weak.lock()) ConfirmPreferences(d);
            }));
  // Cancel acts at the click itself, whereas OK goes through Reaction and so takes effect later.
  plan->Add(0, kIconClass, "Cancel", OnClick([this, weak] {
              if (auto d = weak.lock()) host_.Destroy(d->window);
            }));
  dialog->window = Put(plan);
  topLevel_.push_back(dialog->window);
  prefs_ = dialog;
}

void AolClient::ConfirmPreferences(const std::shared_ptr<PrefsDialog>& dialog) {
  // Cancel may have closed the dialog between the click on OK and this reaction; the preferences
  // then stay as they were.
  if (!Alive(dialog->window)) return;
  prefFirst_ = dialog->first->Checked();
  prefSecond_ = dialog->second->Checked();
  record_.prefs.push_back({host_.Now(), prefFirst_, prefSecond_});
  host_.Destroy(dialog->window);
}

}  // namespace qv

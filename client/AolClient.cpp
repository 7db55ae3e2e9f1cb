#include "client/AolClient.h"

#include <algorithm>

#include "client/ClientTexts.h"

namespace qv {

using namespace aol;

struct AolClient::MailboxState {
  Mailbox which = Mailbox::NewMail;
  WindowId window = 0;
  std::shared_ptr<ListControl> tree;
  bool readPending = false;  // a Read click waits for its reaction
};

struct AolClient::OpenMail {
  Mailbox box = Mailbox::NewMail;
  int index = 0;
  std::string subject;
  WindowId window = 0;
  WindowId forward = 0;        // its forward window, once opened
  bool forwardPending = false;  // a Forward click waits for its reaction
};

struct AolClient::MailForm {
  MailKind kind = MailKind::New;
  WindowId window = 0;
  WindowId recipient = 0;
  WindowId subject = 0;
  WindowId text = 0;
  WindowId error = 0;  // the error window that refused it
  bool sending = false;
};

struct AolClient::ImForm {
  WindowId window = 0;
  WindowId recipient = 0;
  WindowId message = 0;
  bool sending = false;
};

struct AolClient::PrefsDialog {
  WindowId window = 0;
  std::shared_ptr<CheckBox> first;
  std::shared_ptr<CheckBox> second;
  bool confirming = false;
};

namespace {

// The chat window keeps the last lines of the conversation; older ones scroll
// away. A room holds at most this many people.
constexpr std::size_t kTranscriptLines = 250;
constexpr std::size_t kRoomCapacity = 23;

// Filler icon titles; the working icons are put at their places among them.
const char* const kIconNames[] = {"Read",  "Write", "Mail Center", "Print", "My Files", "My AOL",
                                  "Favorites", "Internet", "Channels", "People", "Quotes", "Perks",
                                  "Weather", "Font", "Size", "Bold", "Italic", "Underline",
                                  "Color", "Attach", "Address Book", "Spell Check", "Send Later"};

const char* IconName(int i) {
  const int n = static_cast<int>(sizeof kIconNames / sizeof kIconNames[0]);
  return kIconNames[i % n];
}

}  // namespace

AolClient::AolClient(ClientHost& host, ClientConfig config) : host_(host), config_(std::move(config)) {
  if (!config_.present) return;
  BuildFrame();
  if (!config_.screenName.empty()) BuildWelcome();
  BuildChatRoom();  // in front of the welcome window
}

AolClient::~AolClient() {
  *alive_ = false;
  for (WindowId w : topLevel_) host_.Destroy(w);
  host_.Destroy(frame_);
}

// --- Making windows ----------------------------------------------------------------

template <class T>
std::shared_ptr<T> AolClient::Bind(std::shared_ptr<T> control, WindowId parent, const char* cls, std::string title) {
  NewWindow desc;
  desc.className = cls;
  desc.title = std::move(title);
  desc.parent = parent;
  control->Bind(host_.Create(desc, control));
  return control;
}

WindowId AolClient::Plain(WindowId parent, const char* cls, std::string title) {
  NewWindow desc;
  desc.className = cls;
  desc.title = std::move(title);
  desc.parent = parent;
  return host_.Create(desc, nullptr);
}

WindowId AolClient::NewChild(std::string title) {
  NewWindow desc;
  desc.className = kChildClass;
  desc.title = std::move(title);
  desc.parent = mdi_;
  desc.atFront = true;
  return host_.Create(desc, nullptr);
}

void AolClient::Later(std::function<void()> reaction) {
  std::weak_ptr<bool> alive = alive_;
  host_.After(config_.delay, [alive, reaction = std::move(reaction)] {
    auto a = alive.lock();
    if (a && *a) reaction();
  });
}

bool AolClient::Alive(WindowId window) { return window != 0 && host_.Exists(window); }

std::string AolClient::Speaker() const {
  return config_.screenName.empty() ? std::string(kGuestName) : config_.screenName;
}

WindowId AolClient::MailboxWindow(Mailbox which) const {
  for (const auto& box : mailboxes_) {
    if (box->which == which && host_.Exists(box->window)) return box->window;
  }
  return 0;
}

void AolClient::BuildFrame() {
  NewWindow desc;
  desc.className = kFrameClass;
  desc.title = kFrameTitle;
  desc.activate = true;
  auto keys = std::make_shared<KeyTarget>([this](char modifier, char key) { OnFrameKey(modifier, key); });
  frame_ = host_.Create(desc, keys);
  keys->Bind(frame_);

  const WindowId toolbar = Plain(frame_, kToolbarClass);
  const WindowId inner = Plain(toolbar, kInnerToolbarClass);
  Plain(inner, kIconClass, IconName(0));
  Bind(std::make_shared<Clickable>([this] { Later([this] { OpenCompose(); }); }), inner, kIconClass, IconName(1));
  for (int i = 2; i < 8; ++i) Plain(inner, kIconClass, IconName(i));
  mdi_ = Plain(frame_, kMdiClass);
}

void AolClient::BuildChatRoom() {
  chat_ = NewChild(kChatRoomTitle);
  transcript_ = Plain(chat_, kRichClass);
  Plain(chat_, kStaticClass, "People Here");
  people_ = Bind(std::make_shared<ListControl>(std::vector<std::string>{Speaker()}), chat_, kListboxClass, "");
  Plain(chat_, kComboboxClass);
  Plain(chat_, kIconClass, "Notify AOL");
  Plain(chat_, kIconClass, "Chat Preferences");
  auto entry = Bind(std::make_shared<EntryBox>(host_, [this](std::string line) { ShowOwnLine(line); }), chat_,
                    kRichClass, "");
  entry_ = entry->Id();
  std::weak_ptr<EntryBox> weakEntry = entry;
  Bind(std::make_shared<Clickable>([weakEntry] {
         if (auto e = weakEntry.lock()) e->SendLine();
       }),
       chat_, kIconClass, "Send");
}

void AolClient::BuildWelcome() {
  const WindowId welcome = NewChild(kWelcomeOpen + config_.screenName + "!");
  Plain(welcome, kStaticClass, "You have mail");
  for (int i = 0; i < 4; ++i) Plain(welcome, kIconClass, IconName(i + 8));
}

// --- Chat room ------------------------------------------------------------------------

std::string AolClient::Transcript() { return host_.Text(transcript_); }

void AolClient::ShowOwnLine(const std::string& line) {
  record_.said.push_back({host_.Now(), line});
  Later([this, line] { AppendTranscript(Speaker(), StripMarkup(line)); });
}

void AolClient::MemberSays(std::string_view name, std::string_view message) {
  AppendTranscript(std::string(name), StripMarkup(message));
}

void AolClient::AppendTranscript(const std::string& name, const std::string& text) {
  if (!Alive(transcript_)) return;
  std::string all = host_.Text(transcript_);
  if (!all.empty()) all += '\r';
  all += name + ":" + kTranscriptSeparator + text;
  // Older lines scroll away: the window keeps the last kTranscriptLines.
  const auto breaks = static_cast<std::size_t>(std::count(all.begin(), all.end(), '\r'));
  if (breaks >= kTranscriptLines) {
    std::size_t cut = 0;
    for (std::size_t dropped = 0; dropped <= breaks - kTranscriptLines; ++dropped) cut = all.find('\r', cut) + 1;
    all.erase(0, cut);
  }
  host_.SetText(transcript_, all);
  record_.room.push_back({host_.Now(), name, text});
  if (people_) {
    const auto& names = people_->Entries();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      // A full room: the one who came first (after the client itself) has left.
      if (names.size() >= kRoomCapacity) people_->RemoveAt(1);
      people_->Add(name);
    }
  }
}

void AolClient::BringChatToFront() { host_.ShowNormal(chat_); }

// --- Mailboxes and mail windows ---------------------------------------------------

bool AolClient::OpenMailbox(Mailbox which) {
  if (!config_.present) return false;
  if (const WindowId open = MailboxWindow(which)) {
    host_.ShowNormal(open);
    return true;
  }
  const bool isNew = which == Mailbox::NewMail;
  const auto& entries = isNew ? config_.newMail : config_.flashMail;
  std::vector<std::string> lines;
  for (const MailEntry& e : entries) lines.push_back(e.TreeText());

  auto box = std::make_shared<MailboxState>();
  box->which = which;
  box->window = NewChild(isNew ? config_.screenName + kNewMailTail : std::string(kFlashMailTitle));
  if (isNew) {
    const WindowId tabs = Plain(box->window, kTabControlClass);
    const WindowId page = Plain(tabs, kTabPageClass, "New Mail");
    box->tree = Bind(std::make_shared<ListControl>(lines), page, kTreeClass, "");
    for (const char* other : {"Old Mail", "Sent Mail"}) {
      Bind(std::make_shared<ListControl>(), Plain(tabs, kTabPageClass, other), kTreeClass, "");
    }
  } else {
    box->tree = Bind(std::make_shared<ListControl>(lines), box->window, kTreeClass, "");
  }
  std::weak_ptr<MailboxState> weakBox = box;
  Bind(std::make_shared<Clickable>([this, weakBox] {
         auto b = weakBox.lock();
         if (!b || b->readPending) return;  // clicks before the reaction are one click
         b->readPending = true;
         Later([this, weakBox] {
           if (auto bb = weakBox.lock()) OpenSelectedMail(bb);
         });
       }),
       box->window, kIconClass, "Read");
  Plain(box->window, kIconClass, "Status");
  Plain(box->window, kIconClass, "Keep As New");
  Plain(box->window, kIconClass, "Delete");
  mailboxes_.erase(std::remove_if(mailboxes_.begin(), mailboxes_.end(),
                                  [this](const auto& b) { return !host_.Exists(b->window); }),
                   mailboxes_.end());
  mailboxes_.push_back(box);
  return true;
}

void AolClient::OpenSelectedMail(const std::shared_ptr<MailboxState>& box) {
  box->readPending = false;
  if (!Alive(box->window)) return;
  const Mailbox which = box->which;
  const int index = box->tree->Selection();
  const auto& entries = which == Mailbox::NewMail ? config_.newMail : config_.flashMail;
  if (index < 0 || index >= static_cast<int>(entries.size())) return;

  // A mail already open comes in front instead of opening twice.
  mails_.erase(std::remove_if(mails_.begin(), mails_.end(), [this](const auto& m) { return !Alive(m->window); }),
               mails_.end());
  for (const auto& m : mails_) {
    if (m->box == which && m->index == index) {
      host_.ShowNormal(m->window);
      return;
    }
  }
  const MailEntry& entry = entries[static_cast<std::size_t>(index)];
  auto mail = std::make_shared<OpenMail>();
  mail->box = which;
  mail->index = index;
  mail->subject = entry.subject;
  mail->window = NewChild(entry.subject);
  host_.SetText(Plain(mail->window, kRichClass), "Sent: " + entry.date + "\rFrom: " + entry.sender + "\r\r" +
                                                     entry.subject);
  // Icons: the Forward icon is the first icon +8.
  std::weak_ptr<OpenMail> weakMail = mail;
  auto forward = [this, weakMail] {
    auto m = weakMail.lock();
    if (!m || m->forwardPending) return;
    m->forwardPending = true;
    Later([this, weakMail] {
      if (auto mm = weakMail.lock()) OpenForward(mm);
    });
  };
  const char* names[] = {"Prev", "Next", "Reply", "Reply All", "Add Address", "Print", "Save", "Keep As New"};
  for (const char* name : names) Plain(mail->window, kIconClass, name);
  Bind(std::make_shared<Clickable>(forward), mail->window, kIconClass, "Forward");
  Plain(mail->window, kIconClass, "Delete");
  mails_.push_back(mail);
}

void AolClient::OpenForward(const std::shared_ptr<OpenMail>& mail) {
  mail->forwardPending = false;
  if (!Alive(mail->window)) return;
  if (Alive(mail->forward)) {
    host_.ShowNormal(mail->forward);
    return;
  }
  auto form = BuildMailForm(MailKind::Forward, kForwardOpen + mail->subject, kForwardOpen + mail->subject, 14);
  mail->forward = form->window;
}

void AolClient::OpenCompose() { BuildMailForm(MailKind::New, kComposeTitle, "", 18); }

std::shared_ptr<AolClient::MailForm> AolClient::BuildMailForm(MailKind kind, std::string title, std::string subject,
                                                            int sendStep) {
  auto form = std::make_shared<MailForm>();
  form->kind = kind;
  form->window = NewChild(std::move(title));
  Plain(form->window, kStaticClass, "Send To:");
  form->recipient = Bind(std::make_shared<EditField>(host_), form->window, kEditClass, "")->Id();
  Plain(form->window, kStaticClass, "Copy To:");
  Bind(std::make_shared<EditField>(host_), form->window, kEditClass, "");
  Plain(form->window, kStaticClass, "Subject:");
  form->subject = Bind(std::make_shared<EditField>(host_), form->window, kEditClass, std::move(subject))->Id();
  form->text = Bind(std::make_shared<EditField>(host_), form->window, kRichClass, "")->Id();
  std::weak_ptr<MailForm> weakForm = form;
  auto send = [this, weakForm] {
    auto f = weakForm.lock();
    if (!f || f->sending) return;
    f->sending = true;
    Later([this, weakForm] {
      if (auto ff = weakForm.lock()) DeliverMail(ff);
    });
  };
  for (int i = 0; i < sendStep; ++i) Plain(form->window, kIconClass, IconName(i + 13));
  Bind(std::make_shared<Clickable>(send), form->window, kIconClass, "Send Now");
  Plain(form->window, kIconClass, "Send Later");
  forms_.erase(std::remove_if(forms_.begin(), forms_.end(), [this](const auto& f) { return !Alive(f->window); }),
               forms_.end());
  forms_.push_back(form);
  return form;
}

void AolClient::DeliverMail(const std::shared_ptr<MailForm>& form) {
  form->sending = false;
  if (!Alive(form->window)) return;
  const std::string to = host_.Text(form->recipient);
  if (Recipients(to).empty()) return;  // nobody to send to: the window stays as it is
  SentMail mail;
  mail.t = host_.Now();
  mail.kind = form->kind;
  mail.to = to;
  mail.subject = host_.Text(form->subject);
  mail.text = host_.Text(form->text);
  const std::vector<std::string> refused = RefusedRecipients(to, config_.refused);
  mail.refused = !refused.empty();
  record_.mails.push_back(mail);

  if (mail.refused) {
    form->error = NewChild(kErrorTitle);
    host_.SetText(Plain(form->error, kViewClass), ErrorText(refused));
    const WindowId error = form->error;
    Bind(std::make_shared<Clickable>([this, error] { host_.Destroy(error); }), error, kIconClass, kOkTitle);
    return;
  }
  if (form->kind == MailKind::New && config_.confirm) {
    ShowConfirmDialog();  // the compose window stays until it is closed
    return;
  }
  host_.Destroy(form->window);
}

void AolClient::ShowConfirmDialog() {
  NewWindow desc;
  desc.className = kModalClass;
  desc.title = kConfirmTitle;
  desc.activate = true;
  const WindowId dialog = host_.Create(desc, nullptr);
  topLevel_.push_back(dialog);
  Plain(dialog, kStaticClass, kMailSentNotice);
  Bind(std::make_shared<Clickable>([this, dialog] { host_.Destroy(dialog); }), dialog, kButtonClass, kOkTitle);
}

int AolClient::CloseErrorWindows() {
  int closed = 0;
  for (const auto& form : forms_) {
    if (!Alive(form->error)) continue;
    host_.Destroy(form->error);
    host_.Destroy(form->window);
    ++closed;
  }
  return closed;
}

// --- Keys, instant messages and preferences ------------------------------------------

void AolClient::OnFrameKey(char modifier, char key) {
  const char k = (key >= 'A' && key <= 'Z') ? static_cast<char>(key + 32) : key;
  const bool menuWasOpen = mailMenuOpen_;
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
  if (!Alive(mdi_)) return;
  auto im = std::make_shared<ImForm>();
  im->window = NewChild(kImTitle);
  Plain(im->window, kStaticClass, "To:");
  im->recipient = Bind(std::make_shared<EditField>(host_), im->window, kEditClass, "")->Id();
  im->message = Bind(std::make_shared<EditField>(host_), im->window, kRichClass, "")->Id();
  std::weak_ptr<ImForm> weakIm = im;
  auto send = [this, weakIm] {
    auto i = weakIm.lock();
    if (!i || i->sending) return;
    i->sending = true;
    Later([this, weakIm] {
      if (auto ii = weakIm.lock()) DeliverInstantMessage(ii);
    });
  };
  // The send icon is the first icon +9.
  const char* names[] = {"Font", "Size", "Bold", "Italic", "Underline", "Color", "Link", "Smiley", "Get Info"};
  for (const char* name : names) Plain(im->window, kIconClass, name);
  Bind(std::make_shared<Clickable>(send), im->window, kIconClass, "Send");
  ims_.erase(std::remove_if(ims_.begin(), ims_.end(), [this](const auto& i) { return !Alive(i->window); }),
             ims_.end());
  ims_.push_back(im);
}

void AolClient::DeliverInstantMessage(const std::shared_ptr<ImForm>& im) {
  im->sending = false;
  if (!Alive(im->window)) return;
  const std::string to = host_.Text(im->recipient);
  const std::string text = host_.Text(im->message);
  if (NormalName(to).empty() || text.empty()) return;
  record_.ims.push_back({host_.Now(), to, text});
  const std::string who = NormalName(to);
  if (who == NormalName(kImOff) || who == NormalName(kImOn)) {
    imOff_ = who == NormalName(kImOff);
    ShowMessageBox(imOff_ ? kImOffNotice : kImOnNotice);  // the window stays until closed
    return;
  }
  host_.Destroy(im->window);
}

void AolClient::ShowMessageBox(const std::string& text) {
  NewWindow desc;
  desc.className = kMessageBoxClass;
  desc.title = kMessageBoxTitle;
  desc.activate = true;
  const WindowId box = host_.Create(desc, nullptr);
  topLevel_.push_back(box);
  Plain(box, "Static", text);
  Bind(std::make_shared<Clickable>([this, box] { host_.Destroy(box); }), box, "Button", kOkTitle);
}

void AolClient::OpenPreferences() {
  if (prefs_ && Alive(prefs_->window)) return;  // one dialog at a time
  auto dialog = std::make_shared<PrefsDialog>();
  NewWindow desc;
  desc.className = kModalClass;
  desc.title = kPrefsTitle;
  desc.activate = true;
  dialog->window = host_.Create(desc, nullptr);
  topLevel_.push_back(dialog->window);
  Plain(dialog->window, kStaticClass, "Mail Preferences");
  dialog->first =
      Bind(std::make_shared<CheckBox>(prefFirst_), dialog->window, kCheckboxClass, "Confirm mail after it has been sent");
  dialog->second =
      Bind(std::make_shared<CheckBox>(prefSecond_), dialog->window, kCheckboxClass, "Close mail after it has been sent");
  Bind(std::make_shared<CheckBox>(true), dialog->window, kCheckboxClass, "Retain all mail I send");
  std::weak_ptr<PrefsDialog> weak = dialog;
  Bind(std::make_shared<Clickable>([this, weak] {
         auto d = weak.lock();
         if (!d || d->confirming) return;
         d->confirming = true;
         Later([this, weak] {
           if (auto dd = weak.lock()) ConfirmPreferences(dd);
         });
       }),
       dialog->window, kIconClass, kOkTitle);
  const WindowId window = dialog->window;
  Bind(std::make_shared<Clickable>([this, window] { host_.Destroy(window); }), dialog->window, kIconClass, "Cancel");
  prefs_ = dialog;
}

void AolClient::ConfirmPreferences(const std::shared_ptr<PrefsDialog>& dialog) {
  dialog->confirming = false;
  if (!Alive(dialog->window)) return;
  prefFirst_ = dialog->first->Checked();
  prefSecond_ = dialog->second->Checked();
  record_.prefs.push_back({host_.Now(), prefFirst_, prefSecond_});
  host_.Destroy(dialog->window);
}

}  // namespace qv

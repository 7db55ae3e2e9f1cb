#pragma once
// The window classes, titles and texts of the client's window model, and the
// text rules of the client: mark-up removal in the chat room, screen-name
// comparison, the refused-recipient rule and the error text.

#include <string>
#include <string_view>
#include <vector>

namespace qv::aol {

// Classes.
inline constexpr char kFrameClass[] = "AOL Frame25";
inline constexpr char kToolbarClass[] = "AOL Toolbar";
inline constexpr char kInnerToolbarClass[] = "_AOL_Toolbar";
inline constexpr char kMdiClass[] = "MDIClient";
inline constexpr char kChildClass[] = "AOL Child";
inline constexpr char kIconClass[] = "_AOL_Icon";
inline constexpr char kRichClass[] = "RICHCNTL";
inline constexpr char kEditClass[] = "_AOL_Edit";
inline constexpr char kStaticClass[] = "_AOL_Static";
inline constexpr char kListboxClass[] = "_AOL_Listbox";
inline constexpr char kComboboxClass[] = "_AOL_Combobox";
inline constexpr char kTreeClass[] = "_AOL_Tree";
inline constexpr char kTabControlClass[] = "_AOL_TabControl";
inline constexpr char kTabPageClass[] = "_AOL_TabPage";
inline constexpr char kViewClass[] = "_AOL_View";
inline constexpr char kCheckboxClass[] = "_AOL_Checkbox";
inline constexpr char kButtonClass[] = "_AOL_Button";
inline constexpr char kModalClass[] = "_AOL_Modal";
inline constexpr char kMessageBoxClass[] = "#32770";

// Titles.
inline constexpr char kFrameTitle[] = "America  Online";
inline constexpr char kChatRoomTitle[] = "Lobby 12";
inline constexpr char kWelcomeOpen[] = "Welcome, ";
inline constexpr char kNewMailTail[] = "'s Online Mailbox";
inline constexpr char kFlashMailTitle[] = "Incoming/Saved Mail";
inline constexpr char kComposeTitle[] = "Write Mail";
inline constexpr char kForwardOpen[] = "Fwd: ";
inline constexpr char kErrorTitle[] = "Error";
inline constexpr char kImTitle[] = "Send Instant Message";
inline constexpr char kPrefsTitle[] = "Mail Preferences";
inline constexpr char kMessageBoxTitle[] = "America Online";
inline constexpr char kConfirmTitle[] = "America Online";
inline constexpr char kOkTitle[] = "OK";

// The instant-message switches and the message box that answers them.
inline constexpr char kImOff[] = "$IM_OFF";
inline constexpr char kImOn[] = "$IM_ON";
inline constexpr char kImOffNotice[] = "Instant Messages are now turned off.";
inline constexpr char kImOnNotice[] = "Instant Messages are now turned on.";
inline constexpr char kMailSentNotice[] = "Your mail has been sent.";

// A chat line in the transcript: speaker, ":", these two characters, text.
// Lines after the first begin with the character 13.
inline constexpr char kTranscriptSeparator[] = "  ";
// Speaker of the client's own lines when nobody is signed on.
inline constexpr char kGuestName[] = "Guest";

// The error text: this 66-character head, then for each refused recipient its
// name, " - " and the reason (several recipients separated by character 13).
// The head holds no "-", so the first "-" is the one after the first name.
inline constexpr char kErrorHead[] =
    "Your mail was not sent. The following screen names are refused:\r  ";
inline constexpr char kRefusedReason[] = "mailbox is full";
static_assert(sizeof(kErrorHead) - 1 == 66);

// The chat room shows a line without its mark-up: every "<" that begins a tag
// (followed by a letter, "/" or "!") up to the next ">" is dropped; a "<"
// without a later ">" and every other character stay. Line breaks (13, 10)
// become blanks, so one sent line stays one transcript line.
std::string StripMarkup(std::string_view text);

// Screen names compare without regard to blanks and letter case (Windows-1252).
std::string NormalName(std::string_view name);

// The recipients of a mail field: split at ",", each trimmed of blanks and of
// one enclosing "(" ")" pair (the server writes "(Ann Lee),"); empty ones
// dropped. Kept as typed.
std::vector<std::string> Recipients(std::string_view field);

// The recipients of `field` that are refused, as typed, in field order.
std::vector<std::string> RefusedRecipients(std::string_view field, const std::vector<std::string>& refused);

// The error window's text for these refused names.
std::string ErrorText(const std::vector<std::string>& names);

}  // namespace qv::aol

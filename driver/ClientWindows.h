#pragma once
// The AOL client's window model as the system finds it: window classes and
// titles, in one place for the driver and the engine's walks over the mailbox.

namespace qv::aolwin {

// Classes.
inline constexpr char kFrameClass[] = "AOL Frame25";
inline constexpr char kMdiClass[] = "MDIClient";
inline constexpr char kChildClass[] = "AOL Child";
inline constexpr char kToolbarClass[] = "AOL Toolbar";
inline constexpr char kInnerToolbarClass[] = "_AOL_Toolbar";
inline constexpr char kIconClass[] = "_AOL_Icon";
inline constexpr char kEditClass[] = "_AOL_Edit";
inline constexpr char kRichClass[] = "RICHCNTL";
inline constexpr char kComboboxClass[] = "_AOL_Combobox";
inline constexpr char kListboxClass[] = "_AOL_Listbox";
inline constexpr char kTreeClass[] = "_AOL_Tree";
inline constexpr char kTabControlClass[] = "_AOL_TabControl";
inline constexpr char kTabPageClass[] = "_AOL_TabPage";
inline constexpr char kViewClass[] = "_AOL_View";
inline constexpr char kModalClass[] = "_AOL_Modal";
inline constexpr char kCheckboxClass[] = "_AOL_Checkbox";
inline constexpr char kMessageBoxClass[] = "#32770";

// Titles (a child's title is matched by its beginning, letter case ignored).
inline constexpr char kMessageBoxTitle[] = "America Online";
inline constexpr char kConfirmTitle[] = "America Online";  // the dialog confirming a sent mail
inline constexpr char kOkTitle[] = "OK";
inline constexpr char kWriteMailTitle[] = "Write Mail";
inline constexpr char kErrorTitle[] = "Error";
inline constexpr char kInstantMessageTitle[] = "Send Instant Message";
inline constexpr char kMailPreferencesTitle[] = "Mail Preferences";
inline constexpr char kWelcomeTitle[] = "Welcome, ";
inline constexpr char kOnlineMailboxTail[] = "'s Online Mailbox";  // after the screen name
inline constexpr char kFlashmailTitle[] = "Incoming/Saved Mail";

// The notice of the dialog confirming a sent mail begins with this.
inline constexpr char kMailSentNotice[] = "Your mail has been sent";

}  // namespace qv::aolwin

#pragma once
// The system's own texts, as Windows-1252 bytes. Every line the server says or
// writes by itself is built from these.
//
// The frame "¸.·°·.·¤(" is B8 2E B7 B0 B7 2E B7 A4 28; its closing
// ")¤·.·°·.¸" is 29 A4 B7 2E B7 B0 B7 2E B8.

namespace qv::phrases {

#define QV_OPEN "\xB8.\xB7\xB0\xB7.\xB7\xA4("
#define QV_CLOSE ")\xA4\xB7.\xB7\xB0\xB7.\xB8"

inline constexpr char kFrameOpen[] = QV_OPEN;
inline constexpr char kFrameClose[] = QV_CLOSE;

// The family of reply lines without a closing frame.
inline constexpr char kReplyPrefix[] = QV_OPEN "Quorvane: ";

inline constexpr char kBanner[] = QV_OPEN "Quorvane Server By: Zantik" QV_CLOSE;
inline constexpr char kServerName[] = QV_OPEN "Quorvane Server" QV_CLOSE;
inline constexpr char kServerStopped[] = QV_OPEN "Quorvane Server Has Stopped" QV_CLOSE;
inline constexpr char kRequestsStopped[] = QV_OPEN "Quorvane Stopped Taking Requests" QV_CLOSE;
inline constexpr char kRequestsTaken[] = QV_OPEN "Quorvane Now Taking Requests" QV_CLOSE;

// Usage lines: kUsageOpen + '"' + "/" + trigger + " Send" + '"' + kUsageMailTail.
inline constexpr char kUsageOpen[] = QV_OPEN;
inline constexpr char kUsageMailTail[] = " for mail" QV_CLOSE;
inline constexpr char kUsageFindTail[] = " for finds" QV_CLOSE;

// Status and announcement.
inline constexpr char kRequestsPendingTail[] = " requests pending";
inline constexpr char kTotalPendingTail[] = " total commands pending";
inline constexpr char kAnnounceCountOpen[] = QV_OPEN "Quorvane Server: ";
inline constexpr char kAnnounceCountTail[] = " commands pending" QV_CLOSE;

// Mails.
inline constexpr char kFindSubject[] = QV_OPEN "Quorvane Server Find Results" QV_CLOSE;
inline constexpr char kFindHeadingOpen[] = QV_OPEN "Quorvane Server Find Results for: ";
inline constexpr char kFindNotFound[] = "Sorry your request was not found";
inline constexpr char kFindFontPrefix[] = "<font face= Arial color=#000000>";
inline constexpr char kListSubject[] = QV_OPEN "Quorvane Server List" QV_CLOSE;
inline constexpr char kListSentOpen[] = QV_OPEN "Quorvane Server List sent to: ";

// Reply tails.
inline constexpr char kSentTail[] = " sent";
inline constexpr char kMailboxFullTail[] = " mailbox is full";
inline constexpr char kFindSentTail[] = " find results sent";
inline constexpr char kFindNotFoundTail[] = " find not found";
inline constexpr char kBannedTail[] = " is banned";

// Advertisement.
inline constexpr char kAdvert1[] = "   " QV_OPEN "Quorvane Server By: Zantik" QV_CLOSE;
inline constexpr char kAdvert2[] = QV_OPEN "Mail and Flashmail for AOL 4.0" QV_CLOSE;
inline constexpr char kAdvert3[] = "      " QV_OPEN "Don't Serve without it!" QV_CLOSE;

// Load and unload lines: open + name or time + kFrameClose.
inline constexpr char kLoadedByOpen[] = "     " QV_OPEN "Loaded By: ";
inline constexpr char kLoadedAtOpen[] = "     " QV_OPEN "Loaded At: ";
inline constexpr char kUnloadedByOpen[] = "    " QV_OPEN "Unloaded By: ";
inline constexpr char kUnloadedAtOpen[] = "    " QV_OPEN "Unloaded At: ";

// The server's name in the operator's window and dialogs.
inline constexpr char kWindowTitle[] = "Quorvane Server By: Zantik";
inline constexpr char kProgramName[] = "Quorvane";

#undef QV_OPEN
#undef QV_CLOSE

}  // namespace qv::phrases

// The invariants over small hand-made runs: a plan, what the client recorded
// and what the soak watched, each case one fault (or none).

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "styling/Phrases.h"
#include "tools/soak/Checker.h"
#include "tools/soak/Keys.h"

namespace qv::soak {
namespace {

using Json = nlohmann::ordered_json;

// Two mails served, the room and the mailbox back at 100. From the start the
// server runs and takes requests, the client shows room 1, the mail list
// holds both mails and nobody is banned.
struct SoakRun {
  Plan plan;
  Json report;
  Observation seen;

  SoakRun() {
    plan.host = "Host";
    plan.subjects = {"Apples", "Pears"};
    plan.refused = {"Full"};
    plan.backAt = 100;
    plan.end = 701;
    report = {{"room", Json::array()},
              {"mails", Json::array()},
              {"state", {{"send", Json::array()}, {"list", Json::array()}, {"find", Json::array()}, {"status", Json::array()},
                         {"start", "Stop"}, {"requests", "Requests on"}}}};
    // The values are since, t, running, requestsOn, room, mails and banText, in that order. From
    // copies the last stand, so there must be one before the first change is made.
    seen.stands.push_back({0, 0, true, true, 1, 2, " "});
  }

  // From `t` on the world stands as before, but for `change`.
  void From(double t, const std::function<void(Stand&)>& change) {
    // Changes add up: each new stand copies the one before and alters one thing. Calls must
    // therefore come in order of time, as a stand added late would carry over values from a later
    // moment.
    Stand stand = seen.stands.back();
    stand.since = stand.t = t;
    change(stand);
    seen.stands.push_back(stand);
  }
  void Stopped(double t) { From(t, [](Stand& s) { s.running = false; }); }
  void Started(double t) { From(t, [](Stand& s) { s.running = true; }); }
  void RequestsOff(double t) { From(t, [](Stand& s) { s.requestsOn = false; }); }
  void RequestsOn(double t) { From(t, [](Stand& s) { s.requestsOn = true; }); }
  // Room 0 means that no room window is open.
  void ClientQuit(double t) { From(t, [](Stand& s) { s.room = 0; }); }
  // The client started again: a new room window.
  void ClientBack(double t, long long room) { From(t, [room](Stand& s) { s.room = room; }); }
  void BanText(double t, const std::string& text) { From(t, [text](Stand& s) { s.banText = text; }); }
  void MailList(double t, int mails) { From(t, [mails](Stand& s) { s.mails = mails; }); }

  // A member says a request line; the server may take `key` from it.
  void Said(double t, const std::string& name, const std::string& message, const std::string& key) {
    // The plan knows a request by its speaker and exact words. An empty key leaves the line out of
    // the plan, so it is room talk that asks for nothing. Saying the same words again needs only
    // another room record, which is why some cases push one into the report directly.
    if (!key.empty()) plan.requestLines[{name, message}] = key;
    report["room"].push_back({{"t", t}, {"name", name}, {"text", message}});
  }
  // The last value tells an entry that came into the queue (true) from one that went out of it
  // (false).
  void Taken(double t, Queue queue, const std::string& entry) { seen.queueEvents.push_back({t, queue, entry, true}); }
  void Left(double t, Queue queue, const std::string& entry) { seen.queueEvents.push_back({t, queue, entry, false}); }
  // A refused mail is recorded like one that arrived and differs only in its flag, so a case can
  // tell the attempt from the delivery.
  void Mail(double t, const std::string& kind, const std::string& to, const std::string& subject, bool refused = false) {
    report["mails"].push_back(
        {{"t", t}, {"kind", kind}, {"to", to}, {"subject", subject}, {"text", ""}, {"refused", refused}});
  }
  void ServerSays(double t, const std::string& cp1252) {
    // The name "Host" marks the line as the server's own. The text goes through Phrase, as the two
    // mail subjects below do, so that what is recorded has the same form as what it is compared
    // with.
    report["room"].push_back({{"t", t}, {"name", "Host"}, {"text", Phrase(cp1252.c_str())}});
  }

  // Ann asks for mail 2 at 10; the server takes it at 11.
  void AnnAsks() {
    // The key names the mail by its subject, not its number: "send 2" is the second of
    // plan.subjects, "Pears". The queue entry keeps the number.
    Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
    Taken(11, Queue::Send, "(Ann),    Send 2");
  }
  // ... and serves it: the mail at 13, the entry gone at 14, the room told at 15.
  void AnnServed() {
    // The order matters: the mail must come before the entry leaves, or the entry would look lost,
    // and before the room line that reports it.
    Mail(13, "forward", "(Ann),", "Pears");
    Left(14, Queue::Send, "(Ann),    Send 2");
    ServerSays(15, std::string(phrases::kReplyPrefix) + "(Ann), 2" + phrases::kSentTail);
  }
};

const std::string kFindSubject = Phrase(phrases::kFindSubject);
const std::string kListSubject = Phrase(phrases::kListSubject);

// One row of the table: build fills a fresh SoakRun, and the name becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct Case {
  const char* name;
  std::function<void(SoakRun&)> build;
  // The breaks expected of each invariant, the first at index 0. As the rows show, they concern
  // mails without a request behind them, entries taken or lost wrongly, room lines that do not fit
  // the mails, waits and runs that do not end, what is left over at the end, and requests said but
  // never settled. {1, 0, 0, 0, 0, 1} would be one break each of the first and the sixth.
  std::array<int, 6> breaks;
};

const Case kCases[] = {
    {"SendServedOnce", [](SoakRun& r) { r.AnnAsks(); r.AnnServed(); }, {0, 0, 0, 0, 0, 0}},
    {"SameMailForwardedTwice",
     [](SoakRun& r) {
       r.AnnAsks();
       r.AnnServed();
       // One line and one entry allow one mail. This second one breaks the first invariant alone,
       // as no second entry came into the queue.
       r.Mail(30, "forward", "(Ann),", "Pears");
     },
     {1, 0, 0, 0, 0, 0}},
    {"TakenTwiceFromOneLine",
     [](SoakRun& r) {
       r.AnnAsks();
       r.AnnServed();
       // Ann spoke once, at 10, so the second entry and its mail both lack a line of their own:
       // one break each of the first two invariants.
       r.Taken(20, Queue::Send, "(Ann),    Send 2");
       r.Mail(22, "forward", "(Ann),", "Pears");
       r.Left(23, Queue::Send, "(Ann),    Send 2");
     },
     {1, 1, 0, 0, 0, 0}},
    {"AskedTwiceServedTwice",
     [](SoakRun& r) {
       r.AnnAsks();
       r.AnnServed();
       // The only difference from the case above is this second line at 18, which accounts for the
       // second entry and its mail. The plan already knows Ann's words, so the room record is
       // enough.
       r.report["room"].push_back({{"t", 18}, {"name", "Ann"}, {"text", "/Host send 2"}});
       r.Taken(20, Queue::Send, "(Ann),    Send 2");
       r.Mail(22, "forward", "(Ann),", "Pears");
       r.Left(23, Queue::Send, "(Ann),    Send 2");
     },
     {0, 0, 0, 0, 0, 0}},
    {"WrongMailForwarded",
     [](SoakRun& r) {
       r.AnnAsks();
       // One wrong subject breaks three invariants: nobody asked for "Apples", the entry leaves
       // without its "Pears", and Ann's request is never settled.
       r.Mail(13, "forward", "(Ann),", "Apples");
       r.Left(14, Queue::Send, "(Ann),    Send 2");
     },
     {1, 1, 0, 0, 0, 1}},
    {"MailNobodyAskedFor", [](SoakRun& r) { r.Mail(13, "forward", "(Bob),", "Pears"); }, {1, 0, 0, 0, 0, 0}},
    {"MailBeforeTheRequestWasTaken",
     [](SoakRun& r) {
       // The mail at 10.5 follows the line at 10 but not the entry at 11, so it cannot be the
       // answer to it. The entry then stays unanswered to the end, which is the break of the
       // fifth.
       r.Mail(10.5, "forward", "(Ann),", "Pears");
       r.AnnAsks();
     },
     {1, 0, 0, 0, 1, 0}},
    {"InvalidRequestTakenAndMailed",
     [](SoakRun& r) {
       // The plan has two mails, so "send 3" is no valid request and gets no key. The server
       // should have passed it over: taking it breaks the second invariant and mailing it the
       // first, while the sixth has nothing to settle.
       r.Said(10, "Ann", "/Host send 3", "");
       r.Taken(11, Queue::Send, "(Ann),    Send 3");
       r.Mail(13, "new", "(Ann),", "Some mail");
       r.Left(14, Queue::Send, "(Ann),    Send 3");
     },
     {1, 1, 0, 0, 0, 0}},
    {"ListMailToTwoAnswersBoth",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send list", ListKey("Ann"));
       r.Said(10.5, "Bob", "/Host send list", ListKey("Bob"));
       r.Taken(11, Queue::List, "Ann");
       r.Taken(11, Queue::List, "Bob");
       // One mail may answer several entries of the list queue. That queue holds bare names, while
       // the mail's recipients stand in parentheses.
       r.Mail(13, "new", "(Ann), (Bob)", kListSubject);
       r.Left(14, Queue::List, "Ann");
       r.Left(14, Queue::List, "Bob");
       r.ServerSays(15, std::string(phrases::kListSentOpen) + "Ann, Bob");
     },
     {0, 0, 0, 0, 0, 0}},
    {"ListLineNamesSomeoneNotMailed",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send list", ListKey("Ann"));
       r.Taken(11, Queue::List, "Ann");
       r.Mail(13, "new", "(Ann)", kListSubject);
       r.Left(14, Queue::List, "Ann");
       // Bob is named in the room but is not among the mail's recipients. Ann's own request is in
       // order, so only the third invariant breaks.
       r.ServerSays(15, std::string(phrases::kListSentOpen) + "Ann, Bob");
     },
     {0, 0, 1, 0, 0, 0}},
    {"ListLineAfterTheOperatorRemovedEveryone",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send list", ListKey("Ann"));
       r.Taken(11, Queue::List, "Ann");
       r.Mail(13, "new", "(Ann)", kListSubject);
       r.Left(13.5, Queue::List, "Ann");
       // The line names nobody, as the queue was emptied at 13.5, but a list mail did go out at
       // 13, so it holds. In the case after next the same line has no list mail before it and
       // breaks the third.
       r.ServerSays(15, phrases::kListSentOpen);
     },
     {0, 0, 0, 0, 0, 0}},
    {"ListLineWithoutAnyListMail",
     [](SoakRun& r) { r.ServerSays(15, phrases::kListSentOpen); },
     {0, 0, 1, 0, 0, 0}},
    {"EntryLostWithoutMail",
     [](SoakRun& r) {
       r.AnnAsks();
       // The entry goes with neither a mail nor a removal by the operator: a loss for the second
       // invariant and an unsettled request for the sixth.
       r.Left(14, Queue::Send, "(Ann),    Send 2");
     },
     {0, 1, 0, 0, 0, 1}},
    {"EntryRemovedByTheOperator",
     [](SoakRun& r) {
       r.AnnAsks();
       // A planned removal from the same queue half a second earlier explains why the entry goes
       // at 14 without a mail.
       r.plan.removals.emplace_back(13.5, Queue::Send);
       r.Left(14, Queue::Send, "(Ann),    Send 2");
     },
     {0, 0, 0, 0, 0, 0}},
    {"RemovedThenAskedAgainAndServed",
     [](SoakRun& r) {
       r.AnnAsks();
       // This removal accounts for the first entry only. The request said again at 200 is a new
       // one and has to be taken and served in its own right.
       r.plan.removals.emplace_back(11.5, Queue::Send);
       r.Left(12, Queue::Send, "(Ann),    Send 2");
       r.report["room"].push_back({{"t", 200}, {"name", "Ann"}, {"text", "/Host send 2"}});
       r.Taken(201, Queue::Send, "(Ann),    Send 2");
       r.Mail(203, "forward", "(Ann),", "Pears");
       r.Left(204, Queue::Send, "(Ann),    Send 2");
       r.ServerSays(205, std::string(phrases::kReplyPrefix) + "(Ann), 2" + phrases::kSentTail);
     },
     {0, 0, 0, 0, 0, 0}},
    {"OperatorRemovedFromAnotherQueue",
     [](SoakRun& r) {
       r.AnnAsks();
       // The removal is from the find queue, so it does not excuse an entry missing from the send
       // queue.
       r.plan.removals.emplace_back(13.5, Queue::Find);
       r.Left(14, Queue::Send, "(Ann),    Send 2");
     },
     {0, 1, 0, 0, 0, 1}},
    {"RemovedBeforeTheFaultsCleared",
     [](SoakRun& r) {
       r.AnnAsks();
       // Both the removal at 98 and the loss at 99 come before backAt, 100. A request the operator
       // took out by then is not expected to be served afterwards.
       r.Left(99, Queue::Send, "(Ann),    Send 2");
       r.plan.removals.emplace_back(98, Queue::Send);
     },
     {0, 0, 0, 0, 0, 0}},
    {"RefusedAndReported",
     [](SoakRun& r) {
       r.Said(10, "Full", "/Host find pie", FindKey("(Full),"));
       r.Taken(11, Queue::Find, "(Full),    Find pie");
       r.Mail(13, "new", "(Full),", kFindSubject, true);
       // For a refused mail the room line stands in for the delivery: with it the entry may leave
       // and the request is settled. The next case leaves it out and breaks the second and the
       // sixth.
       r.ServerSays(14, std::string(phrases::kReplyPrefix) + "Full" + phrases::kMailboxFullTail);
       r.Left(15, Queue::Find, "(Full),    Find pie");
     },
     {0, 0, 0, 0, 0, 0}},
    {"RefusedWithoutAWord",
     [](SoakRun& r) {
       r.Said(10, "Full", "/Host find pie", FindKey("(Full),"));
       r.Taken(11, Queue::Find, "(Full),    Find pie");
       r.Mail(13, "new", "(Full),", kFindSubject, true);
       r.Left(15, Queue::Find, "(Full),    Find pie");
     },
     {0, 1, 0, 0, 0, 1}},
    {"SentLineWithoutMail",
     [](SoakRun& r) {
       r.AnnAsks();
       // The line claims a mail that never went, which breaks the third. The entry has not left
       // its queue, so it counts as undrained for the fifth but not as lost for the second.
       r.ServerSays(15, std::string(phrases::kReplyPrefix) + "(Ann), 2" + phrases::kSentTail);
     },
     {0, 0, 1, 0, 1, 0}},
    {"SentLineForARefusedMail",
     [](SoakRun& r) {
       r.AnnAsks();
       r.Mail(13, "forward", "(Ann),", "Pears", true);
       r.Left(14, Queue::Send, "(Ann),    Send 2");
       // A refusal has to be reported as one. This line says the mail was sent, so it is false for
       // the third invariant, and the refusal itself stays unreported for the second and the
       // sixth.
       r.ServerSays(15, std::string(phrases::kReplyPrefix) + "(Ann), 2" + phrases::kSentTail);
     },
     {0, 1, 1, 0, 0, 1}},
    {"TwoSentLinesForOneMail",
     [](SoakRun& r) {
       r.AnnAsks();
       r.AnnServed();
       // A mail bears out one line, and the line at 15 has already used it.
       r.ServerSays(16, std::string(phrases::kReplyPrefix) + "(Ann), 2" + phrases::kSentTail);
     },
     {0, 0, 1, 0, 0, 0}},
    {"MailboxFullLineWithoutRefusal",
     [](SoakRun& r) { r.ServerSays(15, std::string(phrases::kReplyPrefix) + "Ann" + phrases::kMailboxFullTail); },
     {0, 0, 1, 0, 0, 0}},
    {"FindLineWithoutFindMail",
     [](SoakRun& r) { r.ServerSays(15, std::string(phrases::kReplyPrefix) + "(Ann)" + phrases::kFindNotFoundTail); },
     {0, 0, 1, 0, 0, 0}},
    {"WaitOutlastedItsLimit", [](SoakRun& r) { r.seen.waitBreaks = 1; }, {0, 0, 0, 1, 0, 0}},
    {"RunNeverEnded", [](SoakRun& r) { r.seen.stuck = true; }, {0, 0, 0, 1, 0, 0}},
    {"NotServedAfterTheFaultsCleared",
     [](SoakRun& r) {
       r.Said(90, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.Taken(95, Queue::Send, "(Ann),    Send 2");
       // The report's state holds the queues as they stood at the end. An entry found there was
       // not served in the time after the faults cleared, but it is not lost either, so only the
       // fifth breaks.
       r.report["state"]["send"].push_back("(Ann),    Send 2");
     },
     {0, 0, 0, 0, 1, 0}},
    {"ServedTooLate",
     [](SoakRun& r) {
       r.Said(90, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.Taken(95, Queue::Send, "(Ann),    Send 2");
       // The run ends at 701, yet a mail at 700.5 is already too late: the time allowed for
       // serving runs out before the end of the run.
       r.Mail(700.5, "forward", "(Ann),", "Pears");
       r.Left(700.6, Queue::Send, "(Ann),    Send 2");
     },
     {0, 0, 0, 0, 1, 0}},
    {"AnsweredButLeftInItsQueue",
     [](SoakRun& r) {
       r.Said(90, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.Taken(95, Queue::Send, "(Ann),    Send 2");
       r.Mail(120, "forward", "(Ann),", "Pears");
       // The mail at 120 came in time, but the entry is still queued at the end, and that alone
       // breaks the fifth.
       r.report["state"]["send"].push_back("(Ann),    Send 2");
     },
     {0, 0, 0, 0, 1, 0}},
    // --- Invariant 6: every valid request said in the room is settled ---
    {"SaidAndNeverTaken", [](SoakRun& r) { r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears")); },
     {0, 0, 0, 0, 0, 1}},
    {"SaidStillQueuedAtTheEnd",  // settled for the sixth; the drain's own matter for the fifth
     [](SoakRun& r) { r.AnnAsks(); r.report["state"]["send"].push_back("(Ann),    Send 2"); },
     {0, 0, 0, 0, 1, 0}},
    {"StatusAnsweredInTheRoom",
     [](SoakRun& r) {
       r.Said(10, "Cy", "/Host send status", StatusKey("Cy"));
       r.Taken(11, Queue::Status, "Cy");
       r.Left(12, Queue::Status, "Cy");
       // A status request is answered by a line in the room, not by a mail, so its entry may leave
       // without one.
       r.ServerSays(12, std::string(phrases::kReplyPrefix) + "Cy, 0" + phrases::kRequestsPendingTail);
     },
     {0, 0, 0, 0, 0, 0}},
    {"StatusTakenAndAnsweredAtTheMomentItWasSaid",  // a tick that read it right then
     [](SoakRun& r) {
       r.Said(10, "Cy", "/Host send status", StatusKey("Cy"));
       // Line, entry and departure all bear the time 10, so an entry taken at the very time of its
       // line has to count as taken after it.
       r.Taken(10, Queue::Status, "Cy");
       r.Left(10, Queue::Status, "Cy");
       r.ServerSays(10.2, std::string(phrases::kReplyPrefix) + "Cy, 0" + phrases::kRequestsPendingTail);
     },
     {0, 0, 0, 0, 0, 0}},
    {"StatusTakenNeverAnswered",
     [](SoakRun& r) {
       r.Said(10, "Cy", "/Host send status", StatusKey("Cy"));
       r.Taken(11, Queue::Status, "Cy");
       // The second invariant does not ask for a mail here, so the missing reply shows up in the
       // sixth only.
       r.Left(12, Queue::Status, "Cy");
     },
     {0, 0, 0, 0, 0, 1}},
    {"StatusAnsweredAsTheClientQuit",  // the reply went with the client
     [](SoakRun& r) {
       r.Said(10, "Cy", "/Host send status", StatusKey("Cy"));
       r.Taken(11, Queue::Status, "Cy");
       r.Left(12, Queue::Status, "Cy");
       // The client quits 1.5 s after the entry left, soon enough to have taken the reply with it,
       // so the silence is excused.
       r.ClientQuit(13.5);
     },
     {0, 0, 0, 0, 0, 0}},
    // Not a request the server must take when it is said.
    {"SaidWhileStopped", [](SoakRun& r) { r.Stopped(5); r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears")); },
     {0, 0, 0, 0, 0, 0}},
    {"SaidWhileRequestsOff",
     [](SoakRun& r) { r.RequestsOff(5); r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears")); },
     {0, 0, 0, 0, 0, 0}},
    {"SendBeyondTheMailList",  // the mail list holds one mail (a Get List under way)
     [](SoakRun& r) { r.MailList(5, 1); r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears")); },
     {0, 0, 0, 0, 0, 0}},
    {"SaidByABannedName",
     [](SoakRun& r) { r.BanText(5, " Bob, Ann,"); r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears")); },
     {0, 0, 0, 0, 0, 0}},
    {"StatusOfABannedNameNeverTaken",  // no ban test for a status request
     [](SoakRun& r) { r.BanText(5, " Ann,"); r.Said(10, "Ann", "/Host send status", StatusKey("Ann")); },
     {0, 0, 0, 0, 0, 1}},
    {"BannedOnlyAfterItWasSaid",  // the ban came well after: the server had time to take it
     [](SoakRun& r) { r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears")); r.BanText(15, " Ann,"); },
     {0, 0, 0, 0, 0, 1}},
    // Requests off do not end the reading: the server still takes the lines
    // said before the caption went off.
    {"SaidBeforeRequestsWentOffNeverTaken",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.RequestsOff(10.5);
     },
     {0, 0, 0, 0, 0, 1}},
    {"SaidBeforeRequestsWentOffTakenWhileTheyWereOff",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.RequestsOff(10.5);
       // Taking the entry at 15, with requests off since 10.5, is no fault, because the line was
       // said at 10 while they were still on.
       r.Taken(15, Queue::Send, "(Ann),    Send 2");
       r.Mail(17, "forward", "(Ann),", "Pears");
       r.Left(18, Queue::Send, "(Ann),    Send 2");
     },
     {0, 0, 0, 0, 0, 0}},
    {"SaidJustBeforeTheClientQuit",  // before the next tick began
     [](SoakRun& r) {
       // Each tick is given by its begin and its end. None begins between the line at 10 and the
       // quit at 11.9, so the server had no chance to read it.
       r.seen.ticks = {{9.5, 9.5}, {12, 12}};
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.ClientQuit(11.9);
     },
     {0, 0, 0, 0, 0, 0}},
    {"SaidLongBeforeTheClientQuit",
     [](SoakRun& r) { r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears")); r.ClientQuit(20); },
     {0, 0, 0, 0, 0, 1}},
    // The server reads the room only as a tick begins, and only where it
    // stands in front with the client answering.
    {"SaidWhileATickServedAMailUntilTheClientQuit",
     [](SoakRun& r) {
       // This tick runs from before the line until after the quit. It read the room at 9.5, when
       // the line was not yet there.
       r.seen.ticks = {{9.5, 25}};
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.ClientQuit(24);
     },
     {0, 0, 0, 0, 0, 0}},
    {"SaidWhileATickServedAMailAndNeverTakenAfterIt",
     [](SoakRun& r) {
       // The tick that begins at 13 could read the line, 7 s before the client quit, so there is
       // no excuse for not taking it.
       r.seen.ticks = {{9.5, 12}, {13, 13}};
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.ClientQuit(20);
     },
     {0, 0, 0, 0, 0, 1}},
    {"SaidWhileTheRoomStoodBehindAWindowUntilTheClientQuit",  // or the client hung
     [](SoakRun& r) {
       // Each pair gives a time and whether the room stood in front from then on. It goes behind
       // at 9, before the line, and never comes back before the quit.
       r.seen.roomFront = {{0, true}, {9, false}};
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.ClientQuit(30);
     },
     {0, 0, 0, 0, 0, 0}},
    {"SaidWhileTheRoomStoodBehindAWindowAndNeverTakenOnceInFront",
     [](SoakRun& r) {
       // The room is in front again from 15, which leaves 15 s before the quit in which to read
       // the line.
       r.seen.roomFront = {{0, true}, {9, false}, {15, true}};
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.ClientQuit(30);
     },
     {0, 0, 0, 0, 0, 1}},
    {"ScrolledAwayWhileTheRoomStoodBehindAWindow",
     [](SoakRun& r) {
       r.seen.roomFront = {{0, true}, {9, false}, {100, true}};
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       // These lines run from 11 to 35.9, all while the room is behind. When it returns to the
       // front at 100, Ann's line has been pushed out of reach.
       for (int i = 0; i < 250; ++i) r.Said(11 + i * 0.1, "Bob", "lol", "");
     },
     {0, 0, 0, 0, 0, 0}},
    {"ScrolledAwayLongAfterTheServerCouldReadIt",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       // The talk starts only at 20. The server had 10 s to read Ann's line before anything could
       // push it out, so the sixth breaks.
       for (int i = 0; i < 250; ++i) r.Said(20 + i * 0.1, "Bob", "lol", "");
     },
     {0, 0, 0, 0, 0, 1}},
    {"SaidJustBeforeAGetListEmptiedTheMailList",
     [](SoakRun& r) { r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears")); r.MailList(11, 0); },
     {0, 0, 0, 0, 0, 0}},
    // A stop only pauses the reading: the line is read after the next Start.
    {"SaidJustBeforeAStopTheRoomOutlasted",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.Stopped(10.5);
       // The same room is still open after the start at 30, so the line could be read then and
       // should have been taken.
       r.Started(30);
     },
     {0, 0, 0, 0, 0, 1}},
    {"SaidJustBeforeAStopThenTheClientQuit",
     [](SoakRun& r) {
       // The server runs again from 30 and the client quits at 31, but the next tick begins only
       // at 31.5, so no tick could read the line.
       r.seen.ticks = {{9.5, 9.5}, {31.5, 31.5}};
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.Stopped(10.5);
       r.Started(30);
       r.ClientQuit(31);
     },
     {0, 0, 0, 0, 0, 0}},
    {"SaidBeforeAStopTakenAfterTheStart",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.Stopped(10.5);
       r.Started(30);
       r.Taken(31, Queue::Send, "(Ann),    Send 2");
       r.Mail(33, "forward", "(Ann),", "Pears");
       r.Left(34, Queue::Send, "(Ann),    Send 2");
     },
     {0, 0, 0, 0, 0, 0}},
    // The client quits and starts again: a new room window.
    {"SaidInTheNewRoomNeverTaken",
     [](SoakRun& r) {
       r.ClientQuit(20);
       r.ClientBack(30, 2);
       // Room 2 opens at 30 and stays to the end, so the earlier quit is no excuse for a line said
       // in it.
       r.Said(31.2, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
     },
     {0, 0, 0, 0, 0, 1}},
    {"SaidInTheNewRoomAndServed",
     [](SoakRun& r) {
       r.ClientQuit(20);
       r.ClientBack(30, 2);
       r.Said(31.2, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.Taken(32, Queue::Send, "(Ann),    Send 2");
       r.Mail(34, "forward", "(Ann),", "Pears");
       r.Left(35, Queue::Send, "(Ann),    Send 2");
     },
     {0, 0, 0, 0, 0, 0}},
    {"SaidToNoRoomWhileTheClientWasAway",
     [](SoakRun& r) {
       r.ClientQuit(20);
       // At 25 no room is open: the old one ended at 20 and the new one opens at 30. There is
       // nothing the server could have read the line from.
       r.Said(25, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.ClientBack(30, 2);
     },
     {0, 0, 0, 0, 0, 0}},
    {"TakenOnlyFromTheOldRoomsLine",  // an entry taken before the old room ended is no answer to a later line
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.ClientQuit(20);
       r.ClientBack(30, 2);
       r.report["room"].push_back({{"t", 31}, {"name", "Ann"}, {"text", "/Host send 2"}});
       // This entry, taken at 11, answers the line at 10. The same words said at 31 in room 2 need
       // an entry of their own and have none. Room lines and queue events are kept in separate
       // lists, so it is the times that count here, not the order of the calls.
       r.Taken(11, Queue::Send, "(Ann),    Send 2");
       r.Mail(13, "forward", "(Ann),", "Pears");
       r.Left(14, Queue::Send, "(Ann),    Send 2");
     },
     {0, 0, 0, 0, 0, 1}},
    // Lines said again fold as the queue folds them.
    {"SaidAgainWhileQueuedIsOneEntry",
     [](SoakRun& r) {
       r.AnnAsks();
       r.report["room"].push_back({{"t", 12}, {"name", "Ann"}, {"text", "/HOST SEND 2"}});
       // The plan looks words up exactly, so the line in capitals needs its own record. Its key is
       // the same, and as the first entry is queued from 11 to 14, the line at 12 folds into it.
       r.plan.requestLines[{"Ann", "/HOST SEND 2"}] = SendKey("(Ann),", "Pears");
       r.AnnServed();
     },
     {0, 0, 0, 0, 0, 0}},
    {"SaidAgainAfterItWasServedNeverTaken",
     [](SoakRun& r) {
       r.AnnAsks();
       r.AnnServed();
       // The entry left at 14, so at 20 there is nothing for the line to fold into, and it needs a
       // new entry.
       r.report["room"].push_back({{"t", 20}, {"name", "Ann"}, {"text", "/Host send 2"}});
     },
     {0, 0, 0, 0, 0, 1}},
    {"SaidAgainWithALeadingZeroIsAnotherEntry",  // "Send 02" is not "Send 2" to AddIfAbsent
     [](SoakRun& r) {
       r.AnnAsks();
       r.Said(12, "Ann", "/Host send 02", SendKey("(Ann),", "Pears"));
       r.AnnServed();
     },
     {0, 0, 0, 0, 0, 1}},
    // A line the server passed over, then said again and taken: the server
    // read the first when it took a later line, and had no entry of it then.
    {"LostThenSaidAgainAndServed",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.Said(11, "Cy", "/Host send status", StatusKey("Cy"));
       // Taking Cy's line at 12 shows that the server had read past Ann's, said at 10. The entry
       // at 40 settles only her line of 39, so one break remains.
       r.Taken(12, Queue::Status, "Cy");
       r.Left(13, Queue::Status, "Cy");
       r.ServerSays(13, std::string(phrases::kReplyPrefix) + "Cy, 0" + phrases::kRequestsPendingTail);
       r.report["room"].push_back({{"t", 39}, {"name", "Ann"}, {"text", "/Host send 2"}});
       r.Taken(40, Queue::Send, "(Ann),    Send 2");
       r.Mail(42, "forward", "(Ann),", "Pears");
       r.Left(43, Queue::Send, "(Ann),    Send 2");
     },
     {0, 0, 0, 0, 0, 1}},
    {"WithoutAWatchOfTheWorld",
     [](SoakRun& r) {
       // Without a stand nobody can tell which lines had to be taken. The sixth then reports a
       // break, even though this request was served, rather than passing unchecked.
       r.seen.stands.clear();
       r.AnnAsks();
       r.AnnServed();
     },
     {0, 0, 0, 0, 0, 1}},
    // Nothing queued, but nothing could have been served either.
    {"LeftStopped", [](SoakRun& r) { r.report["state"]["start"] = "Start"; }, {0, 0, 0, 0, 1, 0}},
    {"LeftNotTakingRequests", [](SoakRun& r) { r.report["state"]["requests"] = "Requests off"; }, {0, 0, 0, 0, 1, 0}},
};

// Googletest finds this by the type of its argument and prints the case's name in messages instead
// of its raw bytes. It has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Invariants : public ::testing::TestWithParam<Case> {};

TEST_P(Invariants, BreakWhereTheRunIsWrong) {
  SoakRun run;
  GetParam().build(run);
  const Verdict verdict = Check(run.plan, run.report, run.seen);
  EXPECT_EQ(verdict.breaks, GetParam().breaks);
  // The empty braces give six zeros, so Holds must be true exactly when no break is expected. The
  // extra parentheses keep the macro from splitting its arguments at the comma in the template.
  EXPECT_EQ(verdict.Holds(), GetParam().breaks == (std::array<int, 6>{}));
}

// Each test is named after its case, so a failure shows which run went wrong.
INSTANTIATE_TEST_SUITE_P(Checker, Invariants, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Checker, CountsServedRefusedAndQueued) {
  SoakRun run;
  run.AnnAsks();
  run.AnnServed();
  run.Said(20, "Full", "/Host send list", ListKey("Full"));
  run.Taken(21, Queue::List, "Full");
  run.Mail(23, "new", "(Full)", kListSubject, true);
  run.ServerSays(24, std::string(phrases::kReplyPrefix) + "Full" + phrases::kMailboxFullTail);
  run.Left(25, Queue::List, "Full");
  run.Said(30, "Cy", "/Host send status", StatusKey("Cy"));
  run.Taken(31, Queue::Status, "Cy");
  run.Left(32, Queue::Status, "Cy");
  run.ServerSays(33, std::string(phrases::kReplyPrefix) + "Cy, 0" + phrases::kRequestsPendingTail);
  // A leftover in the status queue counts as queued but does not break the verdict.
  run.report["state"]["status"].push_back("Dee");
  // Only three requests are said in this run, so the 5 expected below is taken from the plan, not
  // counted from the room.
  run.plan.requests = 5;

  const Verdict verdict = Check(run.plan, run.report, run.seen);
  EXPECT_TRUE(verdict.Holds());
  EXPECT_EQ(verdict.requests, 5);
  EXPECT_EQ(verdict.served, 2);   // Ann's mail, Cy's status line
  EXPECT_EQ(verdict.refused, 1);  // Full's list mail
  EXPECT_EQ(verdict.queued, 1);
}

TEST(Checker, CountsTheRequestsSaidAndThoseLeftOut) {
  SoakRun run;
  run.AnnAsks();
  run.AnnServed();
  // None of these ticks begins between Bob's line at 20 and the quit at 21. The one at 47 takes
  // Eve's request, a second before the client quits again.
  run.seen.ticks = {{9.5, 9.5}, {11.5, 12}, {30.5, 30.5}, {47, 47}};
  run.Said(20, "Bob", "/Host send list", ListKey("Bob"));    // no tick read it before the client quit
  run.ClientQuit(21);
  run.RequestsOff(21.5);
  run.ClientBack(29, 2);
  run.Said(29.5, "Cy", "/Host send status", StatusKey("Cy"));  // while requests are off
  run.Said(30, "Dee", "/Host send 5", "");                   // no request the server may take
  run.RequestsOn(40);
  run.Said(41, "Eve", "/Host send status", StatusKey("Eve"));  // answered as the client quit
  run.Taken(47, Queue::Status, "Eve");
  run.Left(47, Queue::Status, "Eve");
  run.ClientQuit(48);

  const Verdict verdict = Check(run.plan, run.report, run.seen);
  EXPECT_TRUE(verdict.Holds()) << (verdict.notes.empty() ? "" : verdict.notes.front());
  // Ann's served line is the one counted. Five lines were said in all, so the two figures, 1 and
  // 2, do not cover every line.
  EXPECT_EQ(verdict.said, 1);
  EXPECT_EQ(verdict.leftOut, 2);
}

TEST(Checker, ABreakOfTheSixthNamesTheLineAndWhatEndedItsReading) {
  SoakRun run;
  run.Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
  run.ClientQuit(20);
  const Verdict verdict = Check(run.plan, run.report, run.seen);
  ASSERT_EQ(verdict.notes.size(), 1u);
  // Room 1 stands from 0 to 20, so the line at 10 has 10 s on either side. The run lists no ticks,
  // yet the note counts 9, so this figure does not come from a recorded list.
  EXPECT_EQ(verdict.notes.front(),
            "invariant 6: at 10.000 Ann said \"/Host send 2\" 10.000 s into its room, its room ended 10.000 s later "
            "(the server running 10.000 s of them, with 9 ticks that read its room), and it was never taken");
}

TEST(Checker, RefusedLineStandsForTheLatestRefusalBeforeIt) {
  // Two refusals of the same name, one line after the second: the first is
  // the one left without a word.
  SoakRun run;
  run.Said(10, "Full", "/Host send 1", SendKey("(Full),", "Apples"));
  run.Said(10, "Full", "/Host send 2", SendKey("(Full),", "Pears"));
  run.Taken(11, Queue::Send, "(Full),    Send 1");
  // Two entries of one name make two refusals, at 13 and at 40, and the single room line at 41 can
  // report only one of them.
  run.Taken(11, Queue::Send, "(Full),    Send 2");
  run.Mail(13, "forward", "(Full),", "Apples", true);
  run.Left(13, Queue::Send, "(Full),    Send 1");
  run.Mail(40, "forward", "(Full),", "Pears", true);
  run.Left(40, Queue::Send, "(Full),    Send 2");
  run.ServerSays(41, std::string(phrases::kReplyPrefix) + "Full" + phrases::kMailboxFullTail);

  const Verdict verdict = Check(run.plan, run.report, run.seen);
  // Index 1 is the second invariant. Both checks here stop the test on failure, so front() is
  // never called on an empty list.
  ASSERT_EQ(verdict.breaks[1], 1);
  ASSERT_FALSE(verdict.notes.empty());
  // The note has to name the entry refused at 13. Had the line at 41 been matched to the first
  // refusal, "Send 2" would be named instead.
  EXPECT_NE(verdict.notes.front().find("Send 1"), std::string::npos) << verdict.notes.front();
}

}  // namespace
}  // namespace qv::soak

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

// Two mails served, the room and the mailbox back at 100.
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
  }

  // A member says a request line; the server may take `key` from it.
  void Said(double t, const std::string& name, const std::string& message, const std::string& key) {
    if (!key.empty()) plan.requestLines[{name, message}] = key;
    report["room"].push_back({{"t", t}, {"name", name}, {"text", message}});
  }
  void Taken(double t, Queue queue, const std::string& entry) { seen.queueEvents.push_back({t, queue, entry, true}); }
  void Left(double t, Queue queue, const std::string& entry) { seen.queueEvents.push_back({t, queue, entry, false}); }
  void Mail(double t, const std::string& kind, const std::string& to, const std::string& subject, bool refused = false) {
    report["mails"].push_back(
        {{"t", t}, {"kind", kind}, {"to", to}, {"subject", subject}, {"text", ""}, {"refused", refused}});
  }
  void ServerSays(double t, const std::string& cp1252) {
    report["room"].push_back({{"t", t}, {"name", "Host"}, {"text", Phrase(cp1252.c_str())}});
  }

  // Ann asks for mail 2 at 10; the server takes it at 11.
  void AnnAsks() {
    Said(10, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
    Taken(11, Queue::Send, "(Ann),    Send 2");
  }
  // ... and serves it: the mail at 13, the entry gone at 14, the room told at 15.
  void AnnServed() {
    Mail(13, "forward", "(Ann),", "Pears");
    Left(14, Queue::Send, "(Ann),    Send 2");
    ServerSays(15, std::string(phrases::kReplyPrefix) + "(Ann), 2" + phrases::kSentTail);
  }
};

const std::string kFindSubject = Phrase(phrases::kFindSubject);
const std::string kListSubject = Phrase(phrases::kListSubject);

struct Case {
  const char* name;
  std::function<void(SoakRun&)> build;
  std::array<int, 5> breaks;
};

const Case kCases[] = {
    {"SendServedOnce", [](SoakRun& r) { r.AnnAsks(); r.AnnServed(); }, {0, 0, 0, 0, 0}},
    {"SameMailForwardedTwice",
     [](SoakRun& r) {
       r.AnnAsks();
       r.AnnServed();
       r.Mail(30, "forward", "(Ann),", "Pears");
     },
     {1, 0, 0, 0, 0}},
    {"TakenTwiceFromOneLine",
     [](SoakRun& r) {
       r.AnnAsks();
       r.AnnServed();
       r.Taken(20, Queue::Send, "(Ann),    Send 2");
       r.Mail(22, "forward", "(Ann),", "Pears");
       r.Left(23, Queue::Send, "(Ann),    Send 2");
     },
     {1, 1, 0, 0, 0}},
    {"AskedTwiceServedTwice",
     [](SoakRun& r) {
       r.AnnAsks();
       r.AnnServed();
       r.report["room"].push_back({{"t", 18}, {"name", "Ann"}, {"text", "/Host send 2"}});
       r.Taken(20, Queue::Send, "(Ann),    Send 2");
       r.Mail(22, "forward", "(Ann),", "Pears");
       r.Left(23, Queue::Send, "(Ann),    Send 2");
     },
     {0, 0, 0, 0, 0}},
    {"WrongMailForwarded",
     [](SoakRun& r) {
       r.AnnAsks();
       r.Mail(13, "forward", "(Ann),", "Apples");
       r.Left(14, Queue::Send, "(Ann),    Send 2");
     },
     {1, 1, 0, 0, 0}},
    {"MailNobodyAskedFor", [](SoakRun& r) { r.Mail(13, "forward", "(Bob),", "Pears"); }, {1, 0, 0, 0, 0}},
    {"MailBeforeTheRequestWasTaken",
     [](SoakRun& r) {
       r.Mail(10.5, "forward", "(Ann),", "Pears");
       r.AnnAsks();
     },
     {1, 0, 0, 0, 1}},
    {"InvalidRequestTakenAndMailed",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send 3", "");
       r.Taken(11, Queue::Send, "(Ann),    Send 3");
       r.Mail(13, "new", "(Ann),", "Some mail");
       r.Left(14, Queue::Send, "(Ann),    Send 3");
     },
     {1, 1, 0, 0, 0}},
    {"ListMailToTwoAnswersBoth",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send list", ListKey("Ann"));
       r.Said(10.5, "Bob", "/Host send list", ListKey("Bob"));
       r.Taken(11, Queue::List, "Ann");
       r.Taken(11, Queue::List, "Bob");
       r.Mail(13, "new", "(Ann), (Bob)", kListSubject);
       r.Left(14, Queue::List, "Ann");
       r.Left(14, Queue::List, "Bob");
       r.ServerSays(15, std::string(phrases::kListSentOpen) + "Ann, Bob");
     },
     {0, 0, 0, 0, 0}},
    {"ListLineNamesSomeoneNotMailed",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send list", ListKey("Ann"));
       r.Taken(11, Queue::List, "Ann");
       r.Mail(13, "new", "(Ann)", kListSubject);
       r.Left(14, Queue::List, "Ann");
       r.ServerSays(15, std::string(phrases::kListSentOpen) + "Ann, Bob");
     },
     {0, 0, 1, 0, 0}},
    {"ListLineAfterTheOperatorRemovedEveryone",
     [](SoakRun& r) {
       r.Said(10, "Ann", "/Host send list", ListKey("Ann"));
       r.Taken(11, Queue::List, "Ann");
       r.Mail(13, "new", "(Ann)", kListSubject);
       r.Left(13.5, Queue::List, "Ann");
       r.ServerSays(15, phrases::kListSentOpen);
     },
     {0, 0, 0, 0, 0}},
    {"ListLineWithoutAnyListMail",
     [](SoakRun& r) { r.ServerSays(15, phrases::kListSentOpen); },
     {0, 0, 1, 0, 0}},
    {"EntryLostWithoutMail",
     [](SoakRun& r) {
       r.AnnAsks();
       r.Left(14, Queue::Send, "(Ann),    Send 2");
     },
     {0, 1, 0, 0, 0}},
    {"EntryRemovedByTheOperator",
     [](SoakRun& r) {
       r.AnnAsks();
       r.plan.removals.emplace_back(13.5, Queue::Send);
       r.Left(14, Queue::Send, "(Ann),    Send 2");
     },
     {0, 0, 0, 0, 0}},
    {"RemovedThenAskedAgainAndServed",
     [](SoakRun& r) {
       r.AnnAsks();
       r.plan.removals.emplace_back(11.5, Queue::Send);
       r.Left(12, Queue::Send, "(Ann),    Send 2");
       r.report["room"].push_back({{"t", 200}, {"name", "Ann"}, {"text", "/Host send 2"}});
       r.Taken(201, Queue::Send, "(Ann),    Send 2");
       r.Mail(203, "forward", "(Ann),", "Pears");
       r.Left(204, Queue::Send, "(Ann),    Send 2");
       r.ServerSays(205, std::string(phrases::kReplyPrefix) + "(Ann), 2" + phrases::kSentTail);
     },
     {0, 0, 0, 0, 0}},
    {"OperatorRemovedFromAnotherQueue",
     [](SoakRun& r) {
       r.AnnAsks();
       r.plan.removals.emplace_back(13.5, Queue::Find);
       r.Left(14, Queue::Send, "(Ann),    Send 2");
     },
     {0, 1, 0, 0, 0}},
    {"RemovedBeforeTheFaultsCleared",
     [](SoakRun& r) {
       r.AnnAsks();
       r.Left(99, Queue::Send, "(Ann),    Send 2");
       r.plan.removals.emplace_back(98, Queue::Send);
     },
     {0, 0, 0, 0, 0}},
    {"RefusedAndReported",
     [](SoakRun& r) {
       r.Said(10, "Full", "/Host find pie", FindKey("(Full),"));
       r.Taken(11, Queue::Find, "(Full),    Find pie");
       r.Mail(13, "new", "(Full),", kFindSubject, true);
       r.ServerSays(14, std::string(phrases::kReplyPrefix) + "Full" + phrases::kMailboxFullTail);
       r.Left(15, Queue::Find, "(Full),    Find pie");
     },
     {0, 0, 0, 0, 0}},
    {"RefusedWithoutAWord",
     [](SoakRun& r) {
       r.Said(10, "Full", "/Host find pie", FindKey("(Full),"));
       r.Taken(11, Queue::Find, "(Full),    Find pie");
       r.Mail(13, "new", "(Full),", kFindSubject, true);
       r.Left(15, Queue::Find, "(Full),    Find pie");
     },
     {0, 1, 0, 0, 0}},
    {"SentLineWithoutMail",
     [](SoakRun& r) {
       r.AnnAsks();
       r.ServerSays(15, std::string(phrases::kReplyPrefix) + "(Ann), 2" + phrases::kSentTail);
     },
     {0, 0, 1, 0, 1}},
    {"SentLineForARefusedMail",
     [](SoakRun& r) {
       r.AnnAsks();
       r.Mail(13, "forward", "(Ann),", "Pears", true);
       r.Left(14, Queue::Send, "(Ann),    Send 2");
       r.ServerSays(15, std::string(phrases::kReplyPrefix) + "(Ann), 2" + phrases::kSentTail);
     },
     {0, 1, 1, 0, 0}},
    {"TwoSentLinesForOneMail",
     [](SoakRun& r) {
       r.AnnAsks();
       r.AnnServed();
       r.ServerSays(16, std::string(phrases::kReplyPrefix) + "(Ann), 2" + phrases::kSentTail);
     },
     {0, 0, 1, 0, 0}},
    {"MailboxFullLineWithoutRefusal",
     [](SoakRun& r) { r.ServerSays(15, std::string(phrases::kReplyPrefix) + "Ann" + phrases::kMailboxFullTail); },
     {0, 0, 1, 0, 0}},
    {"FindLineWithoutFindMail",
     [](SoakRun& r) { r.ServerSays(15, std::string(phrases::kReplyPrefix) + "(Ann)" + phrases::kFindNotFoundTail); },
     {0, 0, 1, 0, 0}},
    {"WaitOutlastedItsLimit", [](SoakRun& r) { r.seen.waitBreaks = 1; }, {0, 0, 0, 1, 0}},
    {"RunNeverEnded", [](SoakRun& r) { r.seen.stuck = true; }, {0, 0, 0, 1, 0}},
    {"NotServedAfterTheFaultsCleared",
     [](SoakRun& r) {
       r.Said(90, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.Taken(95, Queue::Send, "(Ann),    Send 2");
       r.report["state"]["send"].push_back("(Ann),    Send 2");
     },
     {0, 0, 0, 0, 1}},
    {"ServedTooLate",
     [](SoakRun& r) {
       r.Said(90, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.Taken(95, Queue::Send, "(Ann),    Send 2");
       r.Mail(700.5, "forward", "(Ann),", "Pears");
       r.Left(700.6, Queue::Send, "(Ann),    Send 2");
     },
     {0, 0, 0, 0, 1}},
    {"AnsweredButLeftInItsQueue",
     [](SoakRun& r) {
       r.Said(90, "Ann", "/Host send 2", SendKey("(Ann),", "Pears"));
       r.Taken(95, Queue::Send, "(Ann),    Send 2");
       r.Mail(120, "forward", "(Ann),", "Pears");
       r.report["state"]["send"].push_back("(Ann),    Send 2");
     },
     {0, 0, 0, 0, 1}},
    // Nothing queued, but nothing could have been served either.
    {"LeftStopped", [](SoakRun& r) { r.report["state"]["start"] = "Start"; }, {0, 0, 0, 0, 1}},
    {"LeftNotTakingRequests", [](SoakRun& r) { r.report["state"]["requests"] = "Requests off"; }, {0, 0, 0, 0, 1}},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Invariants : public ::testing::TestWithParam<Case> {};

TEST_P(Invariants, BreakWhereTheRunIsWrong) {
  SoakRun run;
  GetParam().build(run);
  const Verdict verdict = Check(run.plan, run.report, run.seen);
  EXPECT_EQ(verdict.breaks, GetParam().breaks);
  EXPECT_EQ(verdict.Holds(), GetParam().breaks == (std::array<int, 5>{}));
}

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
  run.report["state"]["status"].push_back("Dee");
  run.plan.requests = 5;

  const Verdict verdict = Check(run.plan, run.report, run.seen);
  EXPECT_TRUE(verdict.Holds());
  EXPECT_EQ(verdict.requests, 5);
  EXPECT_EQ(verdict.served, 2);   // Ann's mail, Cy's status line
  EXPECT_EQ(verdict.refused, 1);  // Full's list mail
  EXPECT_EQ(verdict.queued, 1);
}

TEST(Checker, RefusedLineStandsForTheLatestRefusalBeforeIt) {
  // Two refusals of the same name, one line after the second: the first is
  // the one left without a word.
  SoakRun run;
  run.Said(10, "Full", "/Host send 1", SendKey("(Full),", "Apples"));
  run.Said(10, "Full", "/Host send 2", SendKey("(Full),", "Pears"));
  run.Taken(11, Queue::Send, "(Full),    Send 1");
  run.Taken(11, Queue::Send, "(Full),    Send 2");
  run.Mail(13, "forward", "(Full),", "Apples", true);
  run.Left(13, Queue::Send, "(Full),    Send 1");
  run.Mail(40, "forward", "(Full),", "Pears", true);
  run.Left(40, Queue::Send, "(Full),    Send 2");
  run.ServerSays(41, std::string(phrases::kReplyPrefix) + "Full" + phrases::kMailboxFullTail);

  const Verdict verdict = Check(run.plan, run.report, run.seen);
  ASSERT_EQ(verdict.breaks[1], 1);
  ASSERT_FALSE(verdict.notes.empty());
  EXPECT_NE(verdict.notes.front().find("Send 1"), std::string::npos) << verdict.notes.front();
}

}  // namespace
}  // namespace qv::soak

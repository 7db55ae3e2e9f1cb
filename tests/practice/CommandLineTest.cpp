// quorvane-practice as the operator runs it: the examples, the exit status,
// bad scenarios, and the same report byte for byte.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/practice/World.h"

namespace qv::practice {
namespace {

// Runs the practice tool as a child process through the shell and checks its exit status, its
// standard output and the error text, which goes to a file. Later tests match the chat log or the
// report against the requests that should have been served, with Served turning a report into a
// count for each name. The busy ten minutes run inside the test process instead, through
// RunScenarioText.
struct Outcome {
  // -1 stands for a tool that could not be started or did not exit normally; a real exit status is
  // between 0 and 255.
  int status = -1;
  std::string out;
};

// Runs the tool with `args`; stderr goes to `errPath`.
Outcome Tool(const std::string& args, const std::string& errPath) {
  Outcome outcome;
  // The arguments go in unquoted and the shell splits them at spaces: "a b" reaches the tool as
  // two arguments, an empty string as none.
  const std::string command = std::string(QV_PRACTICE_EXE) + " " + args + " 2>" + errPath;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, n);
  // pclose waits for the child, so the pipe is read to its end first. It returns a wait status,
  // from which the exit status still has to be taken.
  const int raw = pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return outcome;
}

// A file that cannot be opened gives an empty string. Binary mode keeps the bytes as they are for
// the comparisons with standard output.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Temp(const char* name) { return ::testing::TempDir() + name; }

void WriteFile(const std::string& path, const std::string& text) {
  // The stream is a temporary, so the file is written and closed when this statement ends, before
  // the tool reads it.
  std::ofstream(path, std::ios::binary) << text;
}

TEST(CommandLine, ExampleReportIsTheSameEveryTimeAndWithOut) {
  const std::string example = std::string(QV_EXAMPLES_DIR) + "/evening.txt";
  const Outcome first = Tool(example, Temp("err1"));
  const Outcome second = Tool(example, Temp("err2"));
  ASSERT_EQ(first.status, 0) << ReadFile(Temp("err1"));
  EXPECT_EQ(first.out, second.out);
  const Outcome toFile = Tool(example + " --out " + Temp("report.json"), Temp("err3"));
  EXPECT_EQ(toFile.status, 0);
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(ReadFile(Temp("report.json")), first.out);
  // ordered_json keeps the keys in the order of the text. Plain json would sort them by name, and
  // the check below would not see the report's own order.
  const auto report = nlohmann::ordered_json::parse(first.out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : report.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"room", "said", "mails", "ims", "prefs", "deleted", "boxes", "state", "setting"}));
}

TEST(CommandLine, BadScenarioIsRejectedWithItsLineBeforeAnythingRuns) {
  WriteFile(Temp("bad.txt"), "signon Host\nat 1 click splash\nat 2 click nowhere\nend 10\n");
  const Outcome outcome = Tool(Temp("bad.txt"), Temp("bad.err"));
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(ReadFile(Temp("bad.err")).find("line 3:"), std::string::npos) << ReadFile(Temp("bad.err"));
}

TEST(CommandLine, TranscriptInPlaceOfTheReport) {
  const std::string example = std::string(QV_EXAMPLES_DIR) + "/evening.txt";
  const Outcome json = Tool(example, Temp("tr0.err"));
  const Outcome log = Tool(example + " --transcript", Temp("tr1.err"));
  ASSERT_EQ(log.status, 0) << ReadFile(Temp("tr1.err"));
  const auto room = nlohmann::json::parse(json.out)["room"];
  std::istringstream lines(log.out);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // Has to come before room[count], as indexing a const json array past its end is undefined. It
    // catches surplus log lines; the count after the loop catches missing ones.
    ASSERT_LT(count, room.size()) << line;
    EXPECT_EQ(line.substr(line.find("] ") + 2),
              room[count]["name"].get<std::string>() + ": " + room[count]["text"].get<std::string>());
  }
  EXPECT_EQ(count, room.size());
  const Outcome toFile = Tool("--transcript " + example + " --out " + Temp("log.txt"), Temp("tr2.err"));
  EXPECT_EQ(toFile.status, 0);
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(ReadFile(Temp("log.txt")), log.out);
}

// The demo's scenario as a chat log: every request that the server takes is
// served once; the banned member's and the one made while requests were off
// are not taken.
TEST(CommandLine, DemoScenarioServesEveryTakenRequestOnce) {
  const Outcome outcome = Tool(std::string(QV_EXAMPLES_DIR) + "/lively-room.txt --transcript", Temp("demo.err"));
  ASSERT_EQ(outcome.status, 0) << ReadFile(Temp("demo.err"));
  const std::string& log = outcome.out;
  for (const std::string line :
       {"Quorvane Server List sent to: Ann Lee\n", "Quorvane: (Bob), 3 sent\n", "Quorvane: (Cat) find results sent\n",
        "Quorvane: Dan, 0 requests pending\n", "Quorvane: (Fay), 5 sent\n", "Quorvane: (Gus) find results sent\n",
        "Quorvane: (Ivy), 1 sent\n", "Quorvane: (Jon), 8 sent\n", "Quorvane: (Kim), 2 sent\n",
        "Quorvane Server List sent to: Lee\n"}) {
    const auto first = log.find(line);
    EXPECT_NE(first, std::string::npos) << line << log;
    // For a missing line first is npos and first + 1 wraps to 0, so this searches the whole log,
    // finds nothing either, and adds no second failure.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << line << " twice";
  }
  EXPECT_NE(log.find("Quorvane: Spammer is banned"), std::string::npos) << log;
  // Replies to send and find requests put the name in parentheses; the ban line does not, so it is
  // not found here.
  EXPECT_EQ(log.find("(Spammer)"), std::string::npos) << log;
}

TEST(CommandLine, UsageErrors) {
  for (const std::string& args : {std::string(""), std::string("a b"), Temp("missing.txt"),
                                 std::string(QV_EXAMPLES_DIR) + "/evening.txt --out",
                                 std::string(QV_EXAMPLES_DIR) + "/evening.txt --transcript --transcript"}) {
    const Outcome outcome = Tool(args, Temp("usage.err"));
    EXPECT_NE(outcome.status, 0) << args;
    EXPECT_EQ(outcome.out, "") << args;
  }
}

// Who was served how often: mails by their recipients, status replies by name.
std::map<std::string, int> Served(const nlohmann::json& report) {
  std::map<std::string, int> served;
  const std::regex recipient(R"(\(([^()]*)\))");
  for (const auto& mail : report["mails"]) {
    // A named copy, because the iterator points into the string. "(Ann Lee), (Bob)" counts once
    // for Ann Lee and once for Bob.
    const std::string to = mail["to"];
    for (std::sregex_iterator it(to.begin(), to.end(), recipient), end; it != end; ++it) ++served[(*it)[1]];
  }
  // Takes names without spaces: "Dan, 0 requests pending" counts for Dan, but a status reply to
  // Ann Lee would not count. Mails and status replies add up under one name.
  const std::regex status(R"(Quorvane: (\S+), \d+ requests pending)");
  for (const auto& line : report["room"]) {
    const std::string text = line["text"];
    std::smatch match;
    if (std::regex_search(text, match, status)) ++served[match[1]];
  }
  return served;
}

TEST(CommandLine, TenBusyMinutesServeEveryRequestExactlyOnce) {
  const std::string scenarioText = ReadFile(std::string(QV_EXAMPLES_DIR) + "/busy-ten-minutes.txt");
  std::string report, error;
  ASSERT_TRUE(RunScenarioText(scenarioText, report, error)) << error;
  const auto served = Served(nlohmann::json::parse(report));
  int members = 0;
  for (std::size_t at = scenarioText.find(" say Member"); at != std::string::npos;
       at = scenarioText.find(" say Member", at + 1)) {
    // Skips the five characters of " say " and takes "Member" with the two characters after it.
    const std::string name = scenarioText.substr(at + 5, 8);
    ++members;
    const auto it = served.find(name);
    EXPECT_TRUE(it != served.end() && it->second == 1) << name;
  }
  // If the scenario's lines no longer fitted the search text, the loop would check no name at all;
  // this count makes that fail.
  EXPECT_EQ(members, 100);
}

TEST(CommandLine, EveningServesEveryTakenRequestOnce) {
  const Outcome outcome = Tool(std::string(QV_EXAMPLES_DIR) + "/evening.txt", Temp("ev.err"));
  ASSERT_EQ(outcome.status, 0);
  const auto served = Served(nlohmann::json::parse(outcome.out));
  // Eve's first request came while she was banned and Fay's while requests
  // were off: neither was taken. Eve's second was.
  for (const char* name : {"Ann Lee", "Bob", "Cat", "Dan", "Full Box", "Gus", "Eve", "Ivy", "Jon", "Lee",
                           "Hal", "Kim"})
    EXPECT_EQ(served.count(name) ? served.at(name) : 0, 1) << name;
  EXPECT_EQ(served.count("Fay"), 0u);
}

}  // namespace
}  // namespace qv::practice

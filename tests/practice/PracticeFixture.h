#pragma once
// Runs a scenario through the whole headless world and reads its report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/practice/Cp1252.h"
#include "tools/practice/Report.h"
#include "tools/practice/Scenario.h"
#include "tools/practice/World.h"

namespace qv::practice::test {

// The frame of the system's own lines, in UTF-8 as the report writes it.
inline const std::string kOpen = Cp1252ToUtf8("\xB8.\xB7\xB0\xB7.\xB7\xA4(");
inline const std::string kClose = Cp1252ToUtf8(")\xA4\xB7.\xB7\xB0\xB7.\xB8");

// The client directives most scenarios share: the operator is signed on as
// Host, three mails wait in New Mail, two in Flashmail.
inline const char kClientSetup[] =
    "signon Host\n"
    "newmail Summer recipes\n"
    "newmail Guitar tabs\n"
    "newmail Cat pictures\n"
    "flashmail Old newsletter\n"
    "flashmail Guitar strings deal\n";

// Splash clicked away at 1 s, New Mail captured, the room in front, started.
inline const char kStarted[] =
    "at 1 click splash\n"
    "at 2 open newmail\n"
    "at 3 click getlist\n"
    "at 4 front chat\n"
    "at 5 click start\n";

struct PracticeRun {
  Json report;
  std::vector<DroppedLine> dropped;  // the lines the announcer dropped unsaid

  explicit PracticeRun(const std::string& scenarioText) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(ParseScenario(scenarioText, scenario, error)) << error;
    World world(scenario);
    world.Run();
    report = world.Report();
    dropped = world.Dropped();
  }

  // Room lines as "name: text".
  std::vector<std::string> Room() const {
    std::vector<std::string> lines;
    for (const auto& line : report["room"])
      lines.push_back(line["name"].get<std::string>() + ": " + line["text"].get<std::string>());
    return lines;
  }
  // The room lines the server said (by `speaker`), in order.
  std::vector<std::string> ServerLines(const std::string& speaker = "Host") const {
    std::vector<std::string> lines;
    for (const auto& line : report["room"])
      if (line["name"] == speaker) lines.push_back(line["text"].get<std::string>());
    return lines;
  }
  // "kind to subject" of every mail.
  std::vector<std::string> Mails() const {
    std::vector<std::string> mails;
    for (const auto& mail : report["mails"])
      mails.push_back(mail["kind"].get<std::string>() + " " + mail["to"].get<std::string>() + " " +
                      mail["subject"].get<std::string>() + (mail["refused"].get<bool>() ? " refused" : ""));
    return mails;
  }
  const Json& State() const { return report["state"]; }
  bool Said(const std::string& text) const {
    for (const auto& line : ServerLines())
      if (line == text) return true;
    return false;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& line : ServerLines()) n += line == text;
    return n;
  }
};

inline std::string Framed(const std::string& text) { return kOpen + text + kClose; }
inline std::string Reply(const std::string& text) { return kOpen + "Quorvane: " + text; }

}  // namespace qv::practice::test

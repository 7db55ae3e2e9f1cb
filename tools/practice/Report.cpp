/*
 * Adds to ClientReport's object the boxes shown, the server's queues and captions, and the stored
 * setting. Strings from the server are Windows-1252 and have to go through Text first, because
 * dump throws on bytes that are not valid UTF-8. WriteReport then turns the finished object into
 * text.
 */
#include "tools/practice/Report.h"

#include "tools/practice/ClientReport.h"
#include "tools/practice/Cp1252.h"

namespace qv::practice {

namespace {

Json Text(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

Json Texts(const ListBox& list) {
  // Starts as an array, so that an empty queue is written as [] and not as null.
  Json out = Json::array();
  for (const auto& entry : list.Entries()) out.push_back(Text(entry));
  return out;
}

}  // namespace

Json BuildReport(const ClientRecord& client, const std::vector<ShownBox>& boxes,
                 const ServerState& state, const std::optional<std::string>& setting, bool withTexts) {
  Json report = ClientReport(client, withTexts);

  Json shown = Json::array();
  for (const auto& box : boxes) shown.push_back({{"t", ReportSeconds(box.t)}, {"text", Text(box.text)}});
  report["boxes"] = std::move(shown);

  Json st = Json::object();
  st["send"] = Texts(state.List2);
  st["list"] = Texts(state.List4);
  st["find"] = Texts(state.List7);
  st["status"] = Texts(state.List8);
  st["ban"] = Texts(state.List5);
  st["banText"] = Text(state.Text10);
  st["mailList"] = Texts(state.List1);
  st["trigger"] = Text(state.Text15);
  st["start"] = Text(state.Command2);
  st["requests"] = Text(state.Command4);
  st["newmail"] = state.newmailChecked;
  st["incoming"] = state.incomingChecked;
  st["counters"] = {{"send", Counter(state.List2)},
                    {"list", Counter(state.List4)},
                    {"find", Counter(state.List7)},
                    {"ban", Counter(state.List5)}};
  report["state"] = std::move(st);

  // Null means that nothing is stored; a stored text, even an empty one, stays a string.
  report["setting"] = setting ? Json(Text(*setting)) : Json(nullptr);
  return report;
}

std::string WriteReport(const Json& report) { return report.dump(2) + "\n"; }

}  // namespace qv::practice

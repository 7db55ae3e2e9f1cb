#include "tools/practice/Report.h"

#include <cmath>

#include "tools/practice/Cp1252.h"

namespace qv::practice {

namespace {

double Seconds(double t) { return std::round(t * 1000.0) / 1000.0; }

Json Text(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

Json Texts(const ListBox& list) {
  Json out = Json::array();
  for (const auto& entry : list.Entries()) out.push_back(Text(entry));
  return out;
}

}  // namespace

Json BuildReport(const ClientRecord& client, const std::vector<ShownBox>& boxes,
                 const ServerState& state, const std::optional<std::string>& setting) {
  Json report = Json::object();

  Json room = Json::array();
  for (const auto& line : client.room)
    room.push_back({{"t", Seconds(line.t)}, {"name", Text(line.name)}, {"text", Text(line.text)}});
  report["room"] = std::move(room);

  Json said = Json::array();
  for (const auto& line : client.said) said.push_back({{"t", Seconds(line.t)}, {"text", Text(line.text)}});
  report["said"] = std::move(said);

  Json mails = Json::array();
  for (const auto& mail : client.mails) {
    mails.push_back({{"t", Seconds(mail.t)},
                     {"kind", MailKindName(mail.kind)},
                     {"to", Text(mail.to)},
                     {"subject", Text(mail.subject)},
                     {"text", Text(mail.text)},
                     {"refused", mail.refused}});
  }
  report["mails"] = std::move(mails);

  Json ims = Json::array();
  for (const auto& im : client.ims)
    ims.push_back({{"t", Seconds(im.t)}, {"to", Text(im.to)}, {"text", Text(im.text)}});
  report["ims"] = std::move(ims);

  Json prefs = Json::array();
  for (const auto& p : client.prefs)
    prefs.push_back({{"t", Seconds(p.t)}, {"first", p.first}, {"second", p.second}});
  report["prefs"] = std::move(prefs);

  Json deleted = Json::array();
  for (const auto& d : client.deleted) deleted.push_back({{"t", Seconds(d.t)}, {"subject", Text(d.subject)}});
  report["deleted"] = std::move(deleted);

  Json shown = Json::array();
  for (const auto& box : boxes) shown.push_back({{"t", Seconds(box.t)}, {"text", Text(box.text)}});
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

  report["setting"] = setting ? Json(Text(*setting)) : Json(nullptr);
  return report;
}

std::string WriteReport(const Json& report) { return report.dump(2) + "\n"; }

}  // namespace qv::practice

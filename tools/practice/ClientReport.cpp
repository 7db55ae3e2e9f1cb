/*
 * Builds one JSON object from a client's record, walking its lists in turn and moving each
 * finished array in. The ordered JSON type keeps keys as inserted, so the order of the statements
 * is the order of the output. The record itself is only read.
 */
#include "tools/practice/ClientReport.h"

#include <cmath>

#include "tools/practice/Cp1252.h"

namespace qv::practice {

using Json = nlohmann::ordered_json;

// Halves round away from zero; 1.23456 becomes 1234.56, then 1235, then 1.235.
double ReportSeconds(double t) { return std::round(t * 1000.0) / 1000.0; }

Json ClientReport(const ClientRecord& client, bool withTexts) {
  // The JSON library throws when it dumps a string that is not valid UTF-8, so texts are converted
  // before they go in.
  const auto text = [](const std::string& cp1252) { return Json(Cp1252ToUtf8(cp1252)); };
  Json report = Json::object();

  // Starting from an array, not a null value, makes an empty list come out as [].
  Json room = Json::array();
  for (const auto& line : client.room)
    room.push_back({{"t", ReportSeconds(line.t)}, {"name", text(line.name)}, {"text", text(line.text)}});
  report["room"] = std::move(room);

  Json said = Json::array();
  if (withTexts)
    for (const auto& line : client.said) said.push_back({{"t", ReportSeconds(line.t)}, {"text", text(line.text)}});
  report["said"] = std::move(said);

  Json mails = Json::array();
  for (const auto& mail : client.mails) {
    Json entry = {{"t", ReportSeconds(mail.t)},
                  {"kind", MailKindName(mail.kind)},
                  {"to", text(mail.to)},
                  {"subject", text(mail.subject)}};
    // Added at this point so that "text" stands before "refused".
    if (withTexts) entry["text"] = text(mail.text);
    entry["refused"] = mail.refused;
    mails.push_back(std::move(entry));
  }
  report["mails"] = std::move(mails);

  Json ims = Json::array();
  for (const auto& im : client.ims)
    ims.push_back({{"t", ReportSeconds(im.t)}, {"to", text(im.to)}, {"text", text(im.text)}});
  report["ims"] = std::move(ims);

  Json prefs = Json::array();
  for (const auto& p : client.prefs)
    prefs.push_back({{"t", ReportSeconds(p.t)}, {"first", p.first}, {"second", p.second}});
  report["prefs"] = std::move(prefs);

  Json deleted = Json::array();
  for (const auto& d : client.deleted)
    deleted.push_back({{"t", ReportSeconds(d.t)}, {"subject", text(d.subject)}});
  report["deleted"] = std::move(deleted);
  return report;
}

}  // namespace qv::practice

#pragma once
// What the client recorded, as the report's parts room, said, mails, ims,
// prefs and deleted: texts converted from Windows-1252 to UTF-8, times in
// seconds rounded to the millisecond. Both the practice runner and aolsim.exe
// write it.

#include <nlohmann/json.hpp>

#include "client/ClientConfig.h"

namespace qv::practice {

// Seconds rounded to the millisecond, as the report gives every time.
double ReportSeconds(double t);

// A JSON object holding the client's parts, in that order. Without
// `withTexts` the lines said into the chat entry box and the mails' texts are
// left out ("said" is empty, a mail has no "text"): what a long run's report
// mostly holds, and what a check of who got which mail does not read.
nlohmann::ordered_json ClientReport(const ClientRecord& client, bool withTexts = true);

}  // namespace qv::practice

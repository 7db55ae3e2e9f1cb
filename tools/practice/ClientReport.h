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

// A JSON object holding the client's parts, in that order.
nlohmann::ordered_json ClientReport(const ClientRecord& client);

}  // namespace qv::practice

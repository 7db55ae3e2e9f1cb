#pragma once
// The practice report: what the room saw, what the client sent, what the
// operator was shown, and the server's state at the end of the run. Texts are
// converted from Windows-1252 to UTF-8; times are seconds after program start,
// rounded to the millisecond.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/ClientConfig.h"
#include "engine/ServerState.h"
#include "tools/practice/HeadlessMainWindow.h"

namespace qv::practice {

using Json = nlohmann::ordered_json;

// `withTexts`: as ClientReport.
Json BuildReport(const ClientRecord& client, const std::vector<ShownBox>& boxes,
                 const ServerState& state, const std::optional<std::string>& setting, bool withTexts = true);

// The report as written: two-blank indentation and a final line end.
std::string WriteReport(const Json& report);

}  // namespace qv::practice

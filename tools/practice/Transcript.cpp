/*
 * Renders the report's room lines as text; Transcript reads them and TranscriptLine formats each.
 */
#include "tools/practice/Transcript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv::practice {

namespace {

// The cast keeps bytes from 0x80 up, the parts of UTF-8 characters, from being negative where char
// is signed and so turned into blanks.
void AppendShown(std::string& out, std::string_view text) {
  for (char c : text) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
}

}  // namespace

std::string TranscriptLine(double seconds, std::string_view name, std::string_view text) {
  // Tenths of a second; a run is minutes long, far from the limit.
  const int tenths = seconds > 0 ? static_cast<int>(std::lround(std::min(seconds, 1e8) * 10.0)) : 0;
  char stamp[32];
  // Splitting the rounded tenths lets a carry reach the minutes: 59.96 s gives 600, shown as
  // [01:00.0].
  std::snprintf(stamp, sizeof stamp, "[%02d:%02d.%d] ", tenths / 600, tenths / 10 % 60, tenths % 10);
  std::string line = stamp;
  AppendShown(line, name);
  line += ": ";
  AppendShown(line, text);
  line += '\n';
  return line;
}

std::string Transcript(const nlohmann::ordered_json& report) {
  std::string log;
  for (const auto& line : report.at("room"))
    log += TranscriptLine(line.at("t").get<double>(), line.at("name").get<std::string>(),
                          line.at("text").get<std::string>());
  return log;
}

}  // namespace qv::practice

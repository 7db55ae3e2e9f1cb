#pragma once
// The room as a chat log for a person to read: one line per transcript line,
// "[MM:SS.s] name: text", the time counted from program start. Texts are
// UTF-8 in and out.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qv::practice {

// One line of the log, with its line end. Control characters in the name or
// the text (a line break inside a chat line) are shown as blanks, so that
// every room line stays one line of the log.
std::string TranscriptLine(double seconds, std::string_view name, std::string_view text);

// The report's room lines, in order, as the log.
std::string Transcript(const nlohmann::ordered_json& report);

}  // namespace qv::practice

/*
 * Builds the help text from a table that keeps the blanks around each line as counts, so that they
 * can be seen and checked in the source.
 */
#include "windows/HelpText.h"

namespace qv {

namespace {

// {4, "\"Get List\"", 30} becomes 4 + 10 + 30 = 44 characters, and {27, "", 0} a line of 27
// blanks, not an empty one. Double blanks inside `text` are kept as they stand. The counts must
// not be negative: converted to std::size_t, they would become huge lengths.
struct HelpLine {
  int leading;       // blanks before the text
  const char* text;  // the visible text
  int trailing;      // blanks after it
};

// Each line without its CR LF.
constexpr HelpLine kHelpLines[] = {
    {2, "Steps for using this server:", 3},
    {45, "", 0},
    {0, "1: In \"Option\" select either", 1},
    {4, "\"New Mail\" or \"Flashmail\"", 1},
    {4, "depending on which box to", 1},
    {4, "serve from.  And, if you", 1},
    {4, "wish, change the server", 1},
    {4, "trigger. (Zantik instead of", 1},
    {4, "Zantik1234)", 23},
    {27, "", 0},
    {0, "2: Open the mail box you", 1},
    {4, "selected an click", 1},
    {4, "\"Get List\"", 30},
    {0, "3: Click \"Start\"", 28},
    {0, "4: Clicking \"Requests on\" will", 1},
    {4, "toggle between taking", 1},
    {4, "requests  and not taking", 1},
    {4, "requests.", 34},
    {0, "5: To ban someone from the", 1},
    {5, "server type their SN in the", 1},
    {5, "box  beside \"Exit\" and", 1},
    {5, "press  enter.", 31},
    {0, "6: To remove people from", 1},
    {4, "any  list double click the", 1},
    {4, "item you  wish to remove", 16},
    {0, "7: I highly recommend you", 1},
    {4, "turn  you IM's Off (\"Option\"", 1},
    {4, "menu) before server.", 17},
    {0, "8: Doing anything other than", 1},
    {4, "servering may cause the", 1},
    {4, "server  to quit sending", 1},
    {4, "requests so keep  that in", 1},
    {4, "mind.", 0},
};

}  // namespace

std::string HelpText() {
  std::string text;
  for (const HelpLine& line : kHelpLines) {
    text.append(static_cast<std::size_t>(line.leading), ' ');
    text += line.text;
    text.append(static_cast<std::size_t>(line.trailing), ' ');
    // Added after the last entry too, so 33 entries give 34 lines. A multiline edit control breaks
    // lines at the CR LF pair; by default a lone LF does not do it.
    text += "\r\n";
  }
  // The 34th line is the empty one after the last CR LF.
  return text;
}

}  // namespace qv

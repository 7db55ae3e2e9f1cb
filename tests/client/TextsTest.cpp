/*
 * Checks, mostly by tables, the text functions the simulated client rests on: dropping markup,
 * splitting and matching recipients, building the error text, and reading script lines. The
 * functions take their input as arguments and need no windows or waiting. Only the directive test
 * carries state from row to row, in one ClientConfig that is examined after the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ClientConfig.h"
#include "client/ClientTexts.h"

namespace qv {
namespace {

// A "<" starts a tag only if a letter, "/" or "!" follows and a ">" comes later. So "a < b",
// "2<3", "<>" and the unclosed "x<b" stay as they are. Line breaks become blanks.
TEST(StripMarkup, DropsTagsAndKeepsEverythingElse) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Each row names its type because a bare braced list gives the loop no type to deduce.
  for (const Case& c : {
           Case{"plain", "plain"},
           Case{"<b><font face=\"Arial Narrow\"><font color=#006060>H<font color=#303060>i", "Hi"},
           Case{"\xB8.\xB7\xB0<font color=#600060>(x)", "\xB8.\xB7\xB0(x)"},
           Case{"a < b and c > d", "a < b and c > d"},
           Case{"2<3", "2<3"},
           Case{"x<b", "x<b"},
           Case{"</b>end<!-- c -->", "end"},
           Case{"<>", "<>"},
           Case{"line\rbreak\nhere", "line break here"},
           Case{"", ""},
       }) {
    EXPECT_EQ(aol::StripMarkup(c.in), c.out) << c.in;
  }
}

// Splits at commas, trims, takes off a pair of parentheses, trims again and drops empty pieces. "
// Ann ,  ( Bob ) , ," thus gives "Ann" and "Bob", while a lone "(" has no partner and stays a
// name.
TEST(Recipients, SplitsTrimsAndUnwrapsAsTheServerWritesThem) {
  struct Case {
    const char* field;
    std::vector<std::string> names;
  };
  for (const Case& c : {
           Case{"(Ann Lee),", {"Ann Lee"}},
           Case{"(Ann Lee),(Bob),", {"Ann Lee", "Bob"}},
           Case{" Ann ,  ( Bob ) , ,", {"Ann", "Bob"}},
           Case{"Ann", {"Ann"}},
           Case{"(", {"("}},
           Case{"", {}},
           Case{" , ", {}},
       }) {
    EXPECT_EQ(aol::Recipients(c.field), c.names) << c.field;
  }
}

// Names are compared whole, so one digit more or less is no match. The result has the spelling of
// the field, not that of the refused list, and accented letters are compared without case too.
TEST(RefusedRecipients, MatchWithoutRegardToBlanksOrLetterCase) {
  const std::vector<std::string> refused = {"annlee99", "\xC9lise"};
  struct Case {
    const char* field;
    std::vector<std::string> out;
  };
  for (const Case& c : {
           Case{"(AnnLee99),", {"AnnLee99"}},
           Case{"(Ann Lee 99),", {"Ann Lee 99"}},
           Case{"(annlee9),", {}},
           Case{"(annlee999),", {}},
           Case{"Bob, \xE9LISE", {"\xE9LISE"}},
           Case{"annlee99, \xC9lise", {"annlee99", "\xC9lise"}},
       }) {
    EXPECT_EQ(aol::RefusedRecipients(c.field, refused), c.out) << c.field;
  }
}

TEST(ErrorText, NameStandsAtCharacter67AndEndsTwoBeforeTheFirstDash) {
  for (const std::string& name : {std::string("annlee99"), std::string("A"), std::string("Ann Lee")}) {
    const std::string text = aol::ErrorText({name});
    const std::size_t dash = text.find('-');  // 0-based; the engine counts from 1
    ASSERT_NE(dash, std::string::npos);
    // For "annlee99" the dash is at 75, so 76 - 68 gives 8 letters. This works only if the fixed
    // text before the name is 66 characters long and holds no dash.
    EXPECT_EQ(text.substr(66, (dash + 1) - 68), name);
    EXPECT_EQ(text.substr(66), name + " - mailbox is full");
  }
  const std::string two = aol::ErrorText({"Ann", "Bob"});
  // Each name gets its own line, but the first dash belongs to the first name, so the engine's way
  // of reading finds only "Ann".
  EXPECT_EQ(two.substr(66), "Ann - mailbox is full\rBob - mailbox is full");
}

// A directive known to the client but badly written is Bad; a word it does not know, including
// "Signon" with a capital, is NotClient. Exactly one blank after the word is the separator, so
// "newmail " gives an empty subject while "newmail" alone is Bad.
TEST(ClientDirectives, ApplyOrRejectEachLine) {
  ClientConfig c;
  std::string why;
  struct Case {
    const char* line;
    DirectiveResult result;
  };
  for (const Case& k : {
           Case{"signon Zed Two", DirectiveResult::Applied},
           Case{"newmail  Hi there ", DirectiveResult::Applied},
           Case{"newmail ", DirectiveResult::Applied},
           Case{"flashmail Flash", DirectiveResult::Applied},
           Case{"refuse annlee99", DirectiveResult::Applied},
           Case{"confirm", DirectiveResult::Applied},
           Case{"delay 0.25", DirectiveResult::Applied},
           Case{"signon", DirectiveResult::Bad},
           Case{"signon ", DirectiveResult::Bad},
           Case{"newmail", DirectiveResult::Bad},
           Case{"refuse", DirectiveResult::Bad},
           Case{"confirm yes", DirectiveResult::Bad},
           Case{"noclient now", DirectiveResult::Bad},
           Case{"delay", DirectiveResult::Bad},
           Case{"delay -1", DirectiveResult::Bad},
           Case{"delay 1s", DirectiveResult::Bad},
           Case{"delay 5000", DirectiveResult::Bad},
           Case{"at 3 say Ann: hi", DirectiveResult::NotClient},
           Case{"end 60", DirectiveResult::NotClient},
           Case{"Signon Zed", DirectiveResult::NotClient},
       }) {
    // Cleared for every row, so that a reason left by an earlier one cannot satisfy the check
    // below.
    why.clear();
    EXPECT_EQ(ApplyClientDirective(k.line, c, &why), k.result) << k.line;
    if (k.result == DirectiveResult::Bad) {
      EXPECT_FALSE(why.empty()) << k.line;
    }
  }
  // These values also show that the Bad rows changed nothing: there are two new mails, and the
  // delay is still 0.25.
  EXPECT_EQ(c.screenName, "Zed Two");
  ASSERT_EQ(c.newMail.size(), 2u);
  EXPECT_EQ(c.newMail[0].subject, " Hi there ");
  EXPECT_EQ(c.newMail[1].subject, "");
  EXPECT_EQ(c.newMail[0].TreeText(), "10/04/99\tMailPal\t Hi there ");
  EXPECT_EQ(c.flashMail.size(), 1u);
  EXPECT_EQ(c.refused, std::vector<std::string>{"annlee99"});
  EXPECT_TRUE(c.confirm);
  EXPECT_DOUBLE_EQ(c.delay, 0.25);
  EXPECT_TRUE(c.present);
  EXPECT_EQ(ApplyClientDirective("noclient", c, &why), DirectiveResult::Applied);
  EXPECT_FALSE(c.present);
}

// The first colon must have a name before it and a blank after it. Just that one blank is dropped,
// so "Ann:  two" keeps one blank in front of "two", and "Ann: " gives an empty message.
TEST(SayAction, NameBeforeTheFirstColonBlankMessageKeptExactly) {
  struct Case {
    const char* text;
    bool ok;
    const char* name;
    const char* message;
  };
  for (const Case& c : {
           Case{"Ann Lee: /Zed send 12", true, "Ann Lee", "/Zed send 12"},
           Case{"Ann:  two blanks: and colon ", true, "Ann", " two blanks: and colon "},
           Case{"Ann: ", true, "Ann", ""},
           Case{"Ann:x", false, "", ""},
           Case{": hi", false, "", ""},
           Case{"no colon", false, "", ""},
       }) {
    std::string name, message;
    EXPECT_EQ(SplitSayAction(c.text, &name, &message), c.ok) << c.text;
    // The name and message are compared only after success; what they hold after a failure is left
    // open.
    if (c.ok) {
      EXPECT_EQ(name, c.name);
      EXPECT_EQ(message, c.message);
    }
  }
}

}  // namespace
}  // namespace qv

// The argument check in front of every command: types, presence, and the order of complaints.
#include "facilities/args.h"

#include <gtest/gtest.h>

#include <limits>

using orlune::facilities::ArgRules;
using orlune::facilities::ArgType;
using orlune::facilities::check_args;
using orlune::facilities::fits;
using orlune::facilities::Presence;
using Json = nlohmann::json;

namespace {

// Infinity and NaN are built as values because JSON text has no way to write them, so the parsed
// table below could not supply them.
TEST(ArgumentTypes, EdgesOfEachType) {
  EXPECT_FALSE(fits(ArgType::Number, Json(std::numeric_limits<double>::infinity())));
  EXPECT_FALSE(fits(ArgType::Number, Json(std::numeric_limits<double>::quiet_NaN())));
  struct Case {
    ArgType type;
    const char *value;
    bool fits;
  };
  // 18446744073709551615 is 2^64 - 1, the most an unsigned 64-bit integer holds, and it still fits
  // Count. The parser reads 1e20 and 2.0 as floating-point numbers, so Count refuses both, even
  // though 2.0 has a whole value.
  const Case cases[] = {
      {ArgType::Number, "-0.5", true},
      {ArgType::Count, "0", true},
      {ArgType::Count, "18446744073709551615", true},
      {ArgType::Count, "1e20", false},
      {ArgType::Count, "2.0", false},
      {ArgType::ResourceId, "0", false},
      {ArgType::ResourceId, "1", true},
      {ArgType::StringList, "[]", true},
      {ArgType::HeaderPairs, R"([["a","b"],["c","d"]])", true},
      {ArgType::HeaderPairs, R"([["a","b","c"]])", false},
      {ArgType::FileFilters, R"([{"extensions":["png"]}])", true},
      {ArgType::FileFilters, R"([{"name":"Pictures"}])", false},
      {ArgType::WindowSize, R"({"width":800,"height":600})", true},
      {ArgType::WindowSize, R"({"type":"Physical","width":800,"height":600})", true},
      {ArgType::WindowSize, R"({"Logical":{"width":800,"height":600}})", true},
      {ArgType::WindowSize, R"({"Logical":{"width":800}})", false},
      {ArgType::BooleanOrCount, "false", true},
      {ArgType::BooleanOrCount, "250", true},
      {ArgType::Any, "null", true},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(fits(c.type, Json::parse(c.value)), c.fits) << c.value;
  }
}

TEST(ArgumentTypes, AWrongArgumentIsNamedBeforeAMissingOne) {
  // The last two rules differ in what they let through: autoSave is Nullable and may be left out
  // or be null, while label gives no Presence and may be left out but not be null.
  const ArgRules rules{{"rid", ArgType::ResourceId, Presence::Required},
                       {"key", ArgType::String, Presence::Required},
                       {"autoSave", ArgType::BooleanOrCount, Presence::Nullable},
                       {"label", ArgType::String}};
  // A null message means the arguments are accepted, which the undeclared `extra` does not
  // prevent. In {"key":5} the missing rid stands before key in the rules, yet key is named: values
  // that are present are judged first, and absence is reported only after that, as {"key":"k"}
  // shows with rid.
  const std::pair<const char *, const char *> cases[] = {
      {R"({"rid":1,"key":"k"})", nullptr},
      {R"({"rid":1,"key":"k","autoSave":null,"extra":[1]})", nullptr},
      {R"({"key":5})", "invalid args `key` for command `store.x`: expected a string, got a number"},
      {R"({"label":null})",
       "invalid args `label` for command `store.x`: expected a string, got null"},
      {R"({"autoSave":-1})", "invalid args `autoSave` for command `store.x`: expected a boolean or "
                             "a whole number of 0 or more or null, got a number"},
      {R"({"key":"k"})", "invalid args `rid` for command `store.x`: expected a resource id (a "
                         "whole number above 0), got nothing"},
  };
  for (const auto &[args, message] : cases) {
    auto wrong = check_args("store.x", rules, Json::parse(args));
    // Acceptance needs its own branch because a std::string must not be built from a null pointer.
    if (message == nullptr) {
      EXPECT_EQ(wrong, std::nullopt) << args;
    } else {
      EXPECT_EQ(wrong, std::optional<std::string>(message)) << args;
    }
  }
}

} // namespace

// JSON from outside the shell: nesting is bounded when it is parsed.
#include "util/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

using orlune::kMaxJsonDepth;
using orlune::parse_bounded_json;
using StoreJson = nlohmann::ordered_json;
using Json = nlohmann::json;

namespace {

// `levels` arrays (or objects) one inside the other around `inner`.
std::string nested(int levels, bool objects = false, const std::string &inner = "0") {
  // Two levels give [[0]] or {"k":{"k":0}}. No spaces are written, so the text can be compared
  // directly with what dump() returns.
  std::string text;
  for (int i = 0; i < levels; ++i) {
    text += objects ? R"({"k":)" : "[";
  }
  text += inner;
  for (int i = 0; i < levels; ++i) {
    text += objects ? "}" : "]";
  }
  return text;
}

TEST(BoundedJson, NestingUpToTheLimitIsKept) {
  for (bool objects : {false, true}) {
    auto parsed = parse_bounded_json<Json>(nested(kMaxJsonDepth, objects));
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().dump(), nested(kMaxJsonDepth, objects));
    // The empty array counts as a level of its own: 127 levels around it make 128, which is still
    // allowed.
    auto empty_inside = parse_bounded_json<Json>(nested(kMaxJsonDepth - 1, objects, "[]"));
    EXPECT_TRUE(empty_inside) << objects;
  }
}

TEST(BoundedJson, DeeperNestingIsRefusedWithoutRecursing) {
  // The number is spelled out, so a change of kMaxJsonDepth has to be made here too.
  const std::string message = "JSON nested deeper than 128 levels";
  // 128 levels around an empty array make 129. The last case is also broken JSON, yet the depth
  // message is expected, because the limit is passed long before the text runs out. The depth of
  // 100,000 is there to show that refusal does not use up the stack.
  const std::pair<std::string, std::string> cases[] = {
      {"one level too many", nested(kMaxJsonDepth + 1)},
      {"one level too many, empty inside", nested(kMaxJsonDepth, false, "[]")},
      {"objects", nested(kMaxJsonDepth + 1, true)},
      {"100,000 arrays", nested(100'000)},
      {"100,000 objects", nested(100'000, true)},
      {"deep inside a shallow message",
       R"({"cmd":"event.emit","args":{"payload":)" + nested(100'000) + "}}"},
      {"deep and unterminated", std::string(100'000, '[')},
  };
  for (const auto &[what, text] : cases) {
    auto parsed = parse_bounded_json<Json>(text);
    ASSERT_FALSE(parsed) << what;
    EXPECT_EQ(parsed.error(), message) << what;
    // The ordered JSON type is a separate instantiation of the template and must keep the same
    // limit.
    EXPECT_FALSE(parse_bounded_json<StoreJson>(text)) << what;
  }
}

// All syntax errors share one fixed text, without the parser's own detail. Empty input and text
// after a complete value count as errors too.
TEST(BoundedJson, TextThatIsNotJson) {
  for (const char *text : {"", "{", "not json", "[1,]", "{\"a\":1} trailing"}) {
    auto parsed = parse_bounded_json<Json>(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error(), "not valid JSON") << text;
  }
}

} // namespace

/*
 * Checks how read_notification_request turns JSON into id, title, body and route, or into an error
 * text. The tests start from one valid request and change or remove a single field, so the outcome
 * can be put down to that field. No state is shared between them.
 */
#include "app/notification_request.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;
using orlune::app::read_notification_request;

namespace {

// Builds a valid request and lays changes over it: a key in changes replaces the default of that
// name, and the other defaults stay.
json request(const json &changes = json::object()) {
  json args = {{"id", "chat:abc-1"},
               {"title", "Агент ответил"},
               {"body", "Первая строка\nвторая"},
               {"route", "/p/agents/a1/chat/s1?x=1#end"}};
  // update() throws for anything but an object, so other values leave the defaults as they are.
  if (changes.is_object()) {
    args.update(changes);
  }
  return args;
}

} // namespace

TEST(NotificationRequest, ReadsAWellFormedRequest) {
  auto read = read_notification_request(request());
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read.value().id, "chat:abc-1");
  EXPECT_EQ(read.value().title, "Агент ответил");
  EXPECT_EQ(read.value().body, "Первая строка\nвторая");
  EXPECT_EQ(read.value().route, "/p/agents/a1/chat/s1?x=1#end");

  json no_body = request();
  no_body.erase("body");
  EXPECT_TRUE(read_notification_request(no_body));
  // Limits count characters, not bytes.
  EXPECT_TRUE(read_notification_request(request({{"title", std::string(200, 'x')}})));
  // Each ж takes two bytes in UTF-8, so this title is 200 characters in 400 bytes; a byte count
  // would refuse it.
  std::string cyrillic_title;
  for (int i = 0; i < 200; ++i) {
    cyrillic_title += "ж";
  }
  EXPECT_TRUE(read_notification_request(request({{"title", cyrillic_title}})));
}

TEST(NotificationRequest, RefusesWhatIsWrongByName) {
  // The long route is 1 + 1024 = 1025 bytes, one past its limit, as 201 is for the title.
  const std::pair<json, std::string> cases[] = {
      {{{"id", ""}}, "Invalid notification id"},
      {{{"id", std::string(65, 'a')}}, "Invalid notification id"},
      {{{"id", "a b"}}, "Invalid notification id"},
      {{{"title", ""}}, "Invalid notification title: it is empty"},
      {{{"title", "   "}}, "Invalid notification title: it is empty"},
      {{{"title", std::string(201, 'x')}}, "Invalid notification title: 201 characters"},
      {{{"title", "two\nlines"}}, "Invalid notification title: it contains a control character"},
      {{{"title", std::string("\xff\xfe")}}, "Invalid notification title: it is not valid UTF-8"},
      {{{"body", std::string(1001, 'x')}}, "Invalid notification body: 1001 characters"},
      {{{"body", std::string("bell\a")}}, "Invalid notification body: it contains a control"},
      {{{"route", ""}}, "Invalid notification route"},
      {{{"route", "https://evil.example/"}}, "expected a path of this application"},
      {{{"route", "//evil.example/x"}}, "expected a path of this application"},
      {{{"route", "javascript:alert(1)"}}, "expected a path of this application"},
      {{{"route", "/a b"}}, "a character a route cannot hold"},
      {{{"route", "/a\\b"}}, "a character a route cannot hold"},
      {{{"route", "/a%2"}}, "malformed percent escape"},
      {{{"route", "/a%zz"}}, "malformed percent escape"},
      {{{"route", "/a/../b"}}, "a .. segment"},
      {{{"route", "/" + std::string(1024, 'a')}}, "longer than 1024 bytes"},
  };
  for (const auto &[changes, expected] : cases) {
    auto read = read_notification_request(request(changes));
    ASSERT_FALSE(read) << changes.dump();
    EXPECT_NE(read.error().find(expected), std::string::npos)
        << changes.dump() << " gave " << read.error();
  }
}

TEST(NotificationRequest, DotsInsideASegmentAndAfterTheQueryAreFine) {
  // The path splits into a, ..b and c.., none of them exactly "..". The bare .. segments come
  // after the ? and the #, outside the path.
  EXPECT_TRUE(read_notification_request(request({{"route", "/a/..b/c..?q=/../#/.."}})));
}

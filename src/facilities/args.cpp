/*
 * Checks the named arguments of an invocation against a command's rules and words the rejection.
 * check_args looks up each rule's argument, asks fits whether the given value has the right JSON
 * shape, and builds its text from expectation and json_kind. The predicates in the unnamed
 * namespace handle the compound shapes. Nothing here keeps state, and values are only tested, not
 * converted or given defaults.
 */
#include "args.h"

#include <algorithm>
#include <cmath>

namespace orlune::facilities {

using Json = nlohmann::json;

namespace {

// A json value made from a signed C++ integer keeps its signed kind even when it is 5, so both
// integer kinds are accepted. A floating value such as 3.0 is refused although it is whole.
bool is_count(const Json &value) {
  return value.is_number_unsigned() ||
         (value.is_number_integer() && value.get<std::int64_t>() >= 0);
}

// A json value built in C++ can hold NaN or infinity, which is_number alone would let through.
bool is_finite_number(const Json &value) {
  return value.is_number() && std::isfinite(value.get<double>());
}

bool all_strings(const Json &value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const Json &item) { return item.is_string(); });
}

bool is_header_pairs(const Json &value) {
  return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json &pair) {
           return pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string();
         });
}

bool is_file_filters(const Json &value) {
  return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json &filter) {
           if (!filter.is_object()) {
             return false;
           }
           auto name = filter.find("name");
           auto extensions = filter.find("extensions");
           // The name may be missing but extensions may not: {"extensions": []} passes, {"name":
           // "Images"} does not.
           return (name == filter.end() || name->is_string()) && extensions != filter.end() &&
                  all_strings(*extensions);
         });
}

bool is_window_size(const Json &value) {
  if (!value.is_object()) {
    return false;
  }
  // Points at the object that holds width and height: the value itself, or the one nested in it.
  // For {"Logical": {"width": 800, "height": 600}} it moves to the inner object. When both keys
  // are present Physical wins, being looked up last.
  const Json *size = &value;
  for (const char *kind : {"Logical", "Physical"}) {
    if (auto inner = value.find(kind); inner != value.end()) {
      size = &*inner;
    }
  }
  if (auto type = value.find("type"); type != value.end()) {
    if (!type->is_string() || (*type != "Logical" && *type != "Physical")) {
      return false;
    }
  }
  if (!size->is_object()) {
    return false;
  }
  auto width = size->find("width");
  auto height = size->find("height");
  return width != size->end() && height != size->end() && is_finite_number(*width) &&
         is_finite_number(*height);
}

std::string_view expected_type(ArgType type) {
  switch (type) {
  case ArgType::String:
    return "a string";
  case ArgType::Boolean:
    return "a boolean";
  case ArgType::Number:
    return "a finite number";
  case ArgType::Count:
    return "a whole number of 0 or more";
  case ArgType::ResourceId:
    return "a resource id (a whole number above 0)";
  case ArgType::Object:
    return "an object";
  case ArgType::StringList:
    return "an array of strings";
  case ArgType::BooleanOrCount:
    return "a boolean or a whole number of 0 or more";
  case ArgType::HeaderPairs:
    return "an array of [name, value] string pairs";
  case ArgType::FileFilters:
    return "an array of {name, extensions} filters with string names and extensions";
  case ArgType::WindowSize:
    return "a size {width, height} of finite numbers";
  case ArgType::Any:
    break;
  }
  return "any JSON value";
}

} // namespace

bool fits(ArgType type, const Json &value) {
  switch (type) {
  case ArgType::String:
    return value.is_string();
  case ArgType::Boolean:
    return value.is_boolean();
  case ArgType::Number:
    return is_finite_number(value);
  case ArgType::Count:
    return is_count(value);
  case ArgType::ResourceId:
    // is_count runs first, so a negative number never reaches the unsigned read, where -1 would
    // become a huge id.
    return is_count(value) && value.get<std::uint64_t>() > 0;
  case ArgType::Object:
    return value.is_object();
  case ArgType::StringList:
    return all_strings(value);
  case ArgType::BooleanOrCount:
    return value.is_boolean() || is_count(value);
  case ArgType::HeaderPairs:
    return is_header_pairs(value);
  case ArgType::FileFilters:
    return is_file_filters(value);
  case ArgType::WindowSize:
    return is_window_size(value);
  case ArgType::Any:
    break;
  }
  return true;
}

std::string expectation(const ArgRule &rule) {
  std::string text(expected_type(rule.type));
  if (rule.presence == Presence::Nullable) {
    text += " or null";
  }
  return text;
}

std::string_view json_kind(const Json &value) {
  switch (value.type()) {
  case Json::value_t::null:
    return "null";
  case Json::value_t::boolean:
    return "a boolean";
  case Json::value_t::string:
    return "a string";
  case Json::value_t::array:
    return "an array";
  case Json::value_t::object:
    return "an object";
  default:
    return "a number";
  }
}

std::optional<std::string> check_args(std::string_view command, const ArgRules &rules,
                                      const Json &args) {
  // Wrong types are looked for in a full pass of their own, so they are reported before anything
  // missing. With required strings a and b, {"b": 5} is rejected for b, although a comes first and
  // is absent.
  for (const auto &rule : rules) {
    auto it = args.find(rule.name);
    // Null counts as left out only under a nullable rule. Under any other rule it goes on to fits,
    // which refuses it for every type but Any.
    if (it == args.end() || (it->is_null() && rule.presence == Presence::Nullable)) {
      continue;
    }
    if (!fits(rule.type, *it)) {
      return invalid_arg(command, rule.name, expectation(rule)) + ", got " +
             std::string(json_kind(*it));
    }
  }
  for (const auto &rule : rules) {
    if (rule.presence == Presence::Required && !args.contains(rule.name)) {
      return invalid_arg(command, rule.name, expectation(rule)) + ", got nothing";
    }
  }
  return std::nullopt;
}

} // namespace orlune::facilities

// A small expected-like type: a value (or, for Result<void>, plain success) or a human-readable
// error text. Ignoring one is a compile error: a failure must be handled or passed on.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace orlune {

struct Error {
  std::string message;
};

template <typename T> class [[nodiscard]] Result {
public:
  Result(T value) : state_(std::move(value)) {}     // NOLINT(google-explicit-constructor)
  Result(Error error) : state_(std::move(error)) {} // NOLINT(google-explicit-constructor)

  [[nodiscard]] bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }
  [[nodiscard]] const T &value() const & { return std::get<T>(state_); }
  [[nodiscard]] T &value() & { return std::get<T>(state_); }
  [[nodiscard]] T &&value() && { return std::get<T>(std::move(state_)); }
  [[nodiscard]] const std::string &error() const { return std::get<Error>(state_).message; }

private:
  std::variant<T, Error> state_;
};

template <> class [[nodiscard]] Result<void> {
public:
  Result() = default;
  Result(Error error)
      : error_(std::move(error)), failed_(true) {} // NOLINT(google-explicit-constructor)

  [[nodiscard]] bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  [[nodiscard]] const std::string &error() const { return error_.message; }

private:
  Error error_;
  bool failed_ = false;
};

} // namespace orlune

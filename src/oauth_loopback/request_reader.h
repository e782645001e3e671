// Reading one connection's request head: the request line is judged as soon as it is complete,
// and the rest of the head is read and discarded so the connection can be closed cleanly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orlune::oauth_loopback {

// A request line whose line feed is not within this many bytes is refused with 400, so a local
// process cannot make the listener hold an unbounded line.
inline constexpr size_t kMaxRequestLine = 8192;
// At most this many bytes after the request line are read and discarded before the connection is
// closed regardless of whether the head has ended.
inline constexpr size_t kMaxRestOfHead = size_t{64} * 1024;

// How the connection is answered; None until the request line has been judged.
enum class Answer { None, Drop, BadRequest, NotFound, Accepted };

class RequestReader {
public:
  explicit RequestReader(std::string expected_path) : expected_path_(std::move(expected_path)) {}

  // Bytes that arrived on the connection, in order.
  void take(std::string_view bytes);
  // The peer closed its side: a request line without its line feed is judged as it stands.
  void take_end();

  [[nodiscard]] Answer answer() const { return answer_; }
  // The request target as received, once the answer is Accepted.
  [[nodiscard]] const std::string &target() const { return target_; }
  // Nothing more needs to be read: the head has ended, the peer closed, or the bound was reached.
  [[nodiscard]] bool head_done() const { return head_done_; }
  // Bytes held for the request line not yet complete (never more than kMaxRequestLine).
  [[nodiscard]] size_t held() const { return line_.size(); }

private:
  void judge();
  void discard(std::string_view bytes);

  std::string expected_path_;
  std::string line_;
  std::string target_;
  Answer answer_ = Answer::None;
  bool head_done_ = false;
  size_t discarded_ = 0;
  size_t header_line_length_ = 0; // characters other than CR on the current header line
};

// The bytes written back for an answer (empty for None and Drop).
std::string response_for(Answer answer);

} // namespace orlune::oauth_loopback

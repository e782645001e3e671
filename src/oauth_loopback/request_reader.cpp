/*
 * Consumes a request head in whatever pieces it arrives and settles one answer from its first
 * line. take gathers bytes in line_ until judge can run, then hands what follows, in this and
 * later calls, to discard, which looks for the empty line that ends the head. take_end judges a
 * line still open when the peer closes.
 */
#include "request_reader.h"

#include "request_line.h"

#include <glib.h>

namespace orlune::oauth_loopback {

void RequestReader::take(std::string_view bytes) {
  if (head_done_) {
    return;
  }
  if (answer_ == Answer::None) {
    size_t room = kMaxRequestLine - line_.size();
    size_t feed = bytes.find('\n');
    // The line feed counts too, so a line of exactly kMaxRequestLine bytes passes. While no answer
    // is set, line_ stays shorter than the bound, so room is at least 1.
    if (feed != std::string_view::npos && feed < room) {
      line_.append(bytes.substr(0, feed + 1));
      bytes.remove_prefix(feed + 1);
      judge();
    } else if (bytes.size() < room) {
      line_.append(bytes);
      return;
    } else {
      // The line runs past the bound: refuse it and treat what follows as part of the head.
      answer_ = Answer::BadRequest;
      line_.clear();
      line_.shrink_to_fit();
      // Non-zero because the refused line is still open: its own line feed, even if it comes next,
      // must not be read as the empty line that ends the head.
      header_line_length_ = 1;
      bytes.remove_prefix(room);
    }
  }
  discard(bytes);
}

void RequestReader::take_end() {
  if (answer_ == Answer::None) {
    judge();
  }
  head_done_ = true;
}

void RequestReader::judge() {
  std::string line = std::move(line_);
  line_.clear();
  // A line that is not valid UTF-8 gets Drop, for which response_for returns no bytes.
  if (g_utf8_validate(line.data(), static_cast<gssize>(line.size()), nullptr) == FALSE) {
    answer_ = Answer::Drop;
    return;
  }
  auto judgement = judge_request_line(line, expected_path_);
  switch (judgement.verdict) {
  case Verdict::BadRequest:
    answer_ = Answer::BadRequest;
    break;
  case Verdict::NotFound:
    answer_ = Answer::NotFound;
    break;
  case Verdict::Accepted:
    answer_ = Answer::Accepted;
    target_ = std::move(judgement.target);
    break;
  }
}

void RequestReader::discard(std::string_view bytes) {
  for (char c : bytes) {
    if (++discarded_ > kMaxRestOfHead) {
      head_done_ = true;
      return;
    }
    if (c == '\n') {
      if (header_line_length_ == 0) {
        head_done_ = true; // the empty line that ends the head
        return;
      }
      header_line_length_ = 0;
    } else if (c != '\r') {
      ++header_line_length_;
    }
  }
}

std::string response_for(Answer answer) {
  switch (answer) {
  case Answer::BadRequest:
    return std::string(kBadRequestResponse);
  case Answer::NotFound:
    return std::string(kNotFoundResponse);
  case Answer::Accepted:
    return accepted_response();
  case Answer::None:
  case Answer::Drop:
    break;
  }
  return {};
}

} // namespace orlune::oauth_loopback

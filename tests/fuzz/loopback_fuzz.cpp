// libFuzzer target: the loopback listener's handling of what a connection sends, the
// request-line judge and the redirect-URI checks take any bytes.
//
// Input: request bytes, optionally followed by a NUL and the expected callback path. The request
// bytes reach a connection's reader in pieces whose sizes follow from the first byte, as a peer
// may send them in any split.
#include "oauth_loopback/redirect_uri.h"
#include "oauth_loopback/request_line.h"
#include "oauth_loopback/request_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace orlune::oauth_loopback;

namespace {

bool carries_result(const std::string &target) {
  return target.find("code=") != std::string::npos || target.find("error=") != std::string::npos;
}

// Feeds `bytes` to a fresh reader in pieces and checks what a connection relies on.
void read_connection(const std::string &bytes, const std::string &expected, uint32_t seed,
                     bool peer_closes) {
  RequestReader reader(expected);
  Answer first = Answer::None;
  size_t at = 0;
  uint32_t state = seed | 1U;
  while (at < bytes.size()) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    size_t piece = 1 + state % 700;
    bool was_done = reader.head_done();
    Answer before = reader.answer();
    reader.take(std::string_view(bytes).substr(at, piece));
    at += piece;
    if (reader.held() > kMaxRequestLine) {
      __builtin_trap(); // the request line is bounded
    }
    if (before != Answer::None && reader.answer() != before) {
      __builtin_trap(); // an answer, once decided, never changes
    }
    if (was_done && (reader.answer() != before || !reader.head_done())) {
      __builtin_trap(); // nothing is read after the head is done
    }
    if (first == Answer::None) {
      first = reader.answer();
    }
  }
  if (peer_closes) {
    reader.take_end();
    if (reader.answer() == Answer::None || !reader.head_done()) {
      __builtin_trap(); // a closed peer is always answered (or dropped) and finished
    }
  }
  if (first != Answer::None && reader.answer() != first) {
    __builtin_trap();
  }
  if (reader.answer() == Answer::Accepted && !carries_result(reader.target())) {
    __builtin_trap(); // accepted without a sign-in result
  }
  // The same bytes in one piece decide the same answer as in many.
  RequestReader whole(expected);
  whole.take(bytes);
  if (peer_closes) {
    whole.take_end();
  }
  if (whole.answer() != reader.answer() || whole.target() != reader.target()) {
    __builtin_trap();
  }
  auto response = response_for(reader.answer());
  bool known = response.empty() || response == kBadRequestResponse ||
               response == kNotFoundResponse || response.starts_with("HTTP/1.1 200 OK\r\n");
  if (!known) {
    __builtin_trap();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string input(reinterpret_cast<const char *>(data), size);
  auto split = input.find('\0');
  std::string line = input.substr(0, split);
  std::string expected = split == std::string::npos ? "/callback" : input.substr(split + 1);

  auto judged = judge_request_line(line, expected);
  if (judged.verdict == Verdict::Accepted && !carries_result(judged.target)) {
    __builtin_trap(); // accepted without a sign-in result
  }
  // The expected path may be given in any spelling of the same address.
  auto canonical = canonical_path(expected);
  if (canonical_path(canonical) != canonical) {
    __builtin_trap();
  }
  auto judged_canonical = judge_request_line(line, canonical);
  if (judged_canonical.verdict != judged.verdict || judged_canonical.target != judged.target) {
    __builtin_trap();
  }

  uint32_t seed = size > 0 ? data[0] * 2654435761U : 1U;
  read_connection(line, expected, seed, true);
  read_connection(line, expected, seed ^ 0x9e3779b9U, false);

  auto checked = check_redirect_uri(line);
  if (checked && checked.value().port <= 0) {
    __builtin_trap();
  }
  if (checked && canonical_path(checked.value().expected_path) != checked.value().expected_path) {
    __builtin_trap(); // the expected path is kept in its canonical, percent-encoded spelling
  }
  return 0;
}

// libFuzzer target: the request-line judge and the redirect-URI checks take any bytes.
#include "oauth_loopback/redirect_uri.h"
#include "oauth_loopback/request_line.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string input(reinterpret_cast<const char *>(data), size);
  auto split = input.find('\0');
  std::string line = input.substr(0, split);
  std::string expected = split == std::string::npos ? "/callback" : input.substr(split + 1);

  auto judged = orlune::oauth_loopback::judge_request_line(line, expected);
  if (judged.verdict == orlune::oauth_loopback::Verdict::Accepted &&
      judged.target.find("code=") == std::string::npos &&
      judged.target.find("error=") == std::string::npos) {
    __builtin_trap(); // accepted without a sign-in result
  }
  auto checked = orlune::oauth_loopback::check_redirect_uri(line);
  if (checked && checked.value().port <= 0) {
    __builtin_trap();
  }
  return 0;
}

/*
 * Builds the policy header value for one response together with the page body it belongs to. The
 * configured policy is split into directives, each placeholder in the body gets a nonce of its
 * own, and the nonces and hashes are added to the script and style directives before everything is
 * joined again. The returned body and header belong together, because the browser compares the
 * nonces in one with those in the other.
 */
#include "csp_policy.h"

#include <sys/random.h>

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

namespace orlune::assets {

std::uint64_t random_nonce() {
  std::uint64_t value = 0;
  auto *bytes = reinterpret_cast<char *>(&value);
  size_t filled = 0;
  // getrandom may deliver fewer bytes than asked or return -1 when interrupted. Only a positive
  // count moves `filled`, so the loop ends once all eight bytes are set.
  while (filled < sizeof value) {
    ssize_t got = getrandom(bytes + filled, sizeof value - filled, 0);
    if (got > 0) {
      filled += static_cast<size_t>(got);
    }
  }
  return value;
}

namespace {

struct Directive {
  std::string name;
  std::vector<std::string> sources;
};

std::vector<Directive> parse(std::string_view policy) {
  std::vector<Directive> directives;
  size_t start = 0;
  // With "<=" a policy that ends in ";" gets one last pass over an empty part, which is valid for
  // substr and adds no directive.
  while (start <= policy.size()) {
    size_t end = policy.find(';', start);
    std::string_view part =
        policy.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::istringstream words{std::string(part)};
    Directive directive;
    // Blank parts have no first word and are dropped: "img-src data:; ;" yields one directive with
    // one source.
    if (words >> directive.name) {
      std::string source;
      while (words >> source) {
        directive.sources.push_back(source);
      }
      directives.push_back(std::move(directive));
    }
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  return directives;
}

// Replaces each occurrence of the placeholder with a fresh nonce and returns the nonce sources.
std::vector<std::string> fill_nonces(std::string &body, std::string_view placeholder,
                                     const NonceSource &nonce) {
  std::vector<std::string> sources;
  // An empty needle is found at every position, so the loop below would insert nonces without end.
  if (placeholder.empty()) {
    return sources;
  }
  size_t pos = 0;
  while ((pos = body.find(placeholder, pos)) != std::string::npos) {
    std::string value = std::to_string(nonce());
    body.replace(pos, placeholder.size(), value);
    // Continues behind the inserted digits. A nonce of 42 puts 42 in the body and 'nonce-42' in
    // the returned list.
    pos += value.size();
    sources.push_back("'nonce-" + value + "'");
  }
  return sources;
}

void extend(std::vector<Directive> &directives, const std::string &name,
            const std::vector<std::string> &added) {
  // Returning early leaves the policy as configured. Creating a directive here would stop the
  // browser from falling back to default-src for it.
  if (added.empty()) {
    return;
  }
  auto it = std::find_if(directives.begin(), directives.end(),
                         [&](const Directive &d) { return d.name == name; });
  if (it == directives.end()) {
    directives.push_back({name, {}});
    // push_back may have moved the elements, so the iterator is taken again.
    it = std::prev(directives.end());
  }
  if (std::find(it->sources.begin(), it->sources.end(), "'self'") == it->sources.end()) {
    it->sources.emplace_back("'self'");
  }
  it->sources.insert(it->sources.end(), added.begin(), added.end());
}

} // namespace

ComposedPage compose_page_policy(std::string body, const PolicyInput &input,
                                 const NonceSource &nonce) {
  auto directives = parse(input.policy);

  auto script_sources = fill_nonces(body, input.script_nonce_placeholder, nonce);
  script_sources.insert(script_sources.end(), input.script_hashes.begin(),
                        input.script_hashes.end());
  script_sources.insert(script_sources.end(), input.page_hashes.begin(), input.page_hashes.end());
  extend(directives, "script-src", script_sources);

  // Works on the body the script pass has already changed; the body may be moved out only after
  // both passes.
  extend(directives, "style-src", fill_nonces(body, input.style_nonce_placeholder, nonce));

  std::string header;
  for (const auto &directive : directives) {
    if (!header.empty()) {
      header += "; ";
    }
    header += directive.name;
    for (const auto &source : directive.sources) {
      header += ' ';
      header += source;
    }
  }
  return {std::move(body), std::move(header)};
}

} // namespace orlune::assets

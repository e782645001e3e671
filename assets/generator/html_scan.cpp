/*
 * Walks a page's markup to collect inline script texts or to put a nonce on style elements. Both
 * public functions drive the same scanner, which parses start tags into byte offsets and passes
 * each script or style element with its body to a callback. The offsets refer to the original
 * text, so the nonce rewrite edits a copy only after the scan has finished.
 */
#include "html_scan.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace orlune::assetgen {

namespace {

// Only the text is lowercased, so `word` must already be lower case.
bool iequals_at(std::string_view text, size_t pos, std::string_view word) {
  if (pos + word.size() > text.size()) {
    return false;
  }
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[pos + i])) != word[i]) {
      return false;
    }
  }
  return true;
}

size_t ifind(std::string_view text, std::string_view word, size_t from) {
  for (size_t pos = from; pos + word.size() <= text.size(); ++pos) {
    if (iequals_at(text, pos, word)) {
      return pos;
    }
  }
  return std::string_view::npos;
}

bool is_name_end(char c) {
  return c == '>' || c == '/' || std::isspace(static_cast<unsigned char>(c)) != 0;
}

struct Attribute {
  std::string name;
  // Half-open byte range: for `nonce="x"` it spans 9 characters, both quotes included.
  size_t begin = 0; // whole attribute, name through value
  size_t end = 0;
};

struct Tag {
  std::string name;
  size_t begin = 0;    // at '<'
  size_t name_end = 0; // just after the name
  size_t close = 0;    // at the closing '>'
  std::vector<Attribute> attributes;
};

// Parses the start tag at `pos` (which holds '<'); nothing when it is not a start tag.
std::optional<Tag> parse_start_tag(std::string_view html, size_t pos) {
  // A letter must follow '<', so "</p>", "<!doctype" and "a < b" are turned down here.
  size_t i = pos + 1;
  if (i >= html.size() || std::isalpha(static_cast<unsigned char>(html[i])) == 0) {
    return std::nullopt;
  }
  Tag tag;
  tag.begin = pos;
  while (i < html.size() && !is_name_end(html[i])) {
    tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i])));
    ++i;
  }
  tag.name_end = i;
  // Each pass skips spaces and slashes, then stops at '>' or reads one attribute. Even a stray '='
  // is consumed as an attribute with an empty name, so the loop always advances.
  while (i < html.size()) {
    while (i < html.size() &&
           (std::isspace(static_cast<unsigned char>(html[i])) != 0 || html[i] == '/')) {
      ++i;
    }
    if (i >= html.size()) {
      break;
    }
    if (html[i] == '>') {
      tag.close = i;
      return tag;
    }
    Attribute attribute;
    attribute.begin = i;
    while (i < html.size() && html[i] != '=' && html[i] != '>' &&
           std::isspace(static_cast<unsigned char>(html[i])) == 0 && html[i] != '/') {
      attribute.name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i])));
      ++i;
    }
    if (i < html.size() && html[i] == '=') {
      ++i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        // A quoted value runs to the same quote character, so a '>' inside it does not end the
        // tag. Without a closing quote the rest of the input is used up and the tag counts as
        // unterminated.
        char quote = html[i];
        size_t end = html.find(quote, i + 1);
        i = end == std::string_view::npos ? html.size() : end + 1;
      } else {
        // A slash does not end an unquoted value, so src=/a/b.js stays one attribute.
        while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i])) == 0 &&
               html[i] != '>') {
          ++i;
        }
      }
    }
    attribute.end = i;
    tag.attributes.push_back(std::move(attribute));
  }
  return std::nullopt; // unterminated tag
}

template <typename OnTag> void scan(std::string_view html, OnTag on_tag) {
  size_t pos = 0;
  while ((pos = html.find('<', pos)) != std::string_view::npos) {
    if (html.compare(pos, 4, "<!--") == 0) {
      size_t end = html.find("-->", pos + 4);
      // An unclosed comment swallows the rest of the page, so the scan ends.
      if (end == std::string_view::npos) {
        return;
      }
      pos = end + 3;
      continue;
    }
    auto tag = parse_start_tag(html, pos);
    if (!tag) {
      ++pos;
      continue;
    }
    size_t next = tag->close + 1;
    if (tag->name == "script" || tag->name == "style") {
      // Markup inside a body must not be parsed as tags, so the scan jumps to the closing tag, in
      // whatever case it is written. If there is none, the body runs to the end of the page.
      std::string closing = "</" + tag->name;
      size_t body_end = ifind(html, closing, next);
      if (body_end == std::string_view::npos) {
        body_end = html.size();
      }
      on_tag(*tag, html.substr(next, body_end - next));
      next = body_end;
    }
    pos = next;
  }
}

bool has_attribute(const Tag &tag, std::string_view name) {
  return std::any_of(tag.attributes.begin(), tag.attributes.end(),
                     [&](const Attribute &a) { return a.name == name; });
}

} // namespace

std::vector<std::string> inline_scripts(std::string_view html) {
  std::vector<std::string> scripts;
  scan(html, [&](const Tag &tag, std::string_view body) {
    // The type attribute plays no part, and a body of whitespace alone still counts as text.
    if (tag.name == "script" && !has_attribute(tag, "src") && !body.empty()) {
      scripts.emplace_back(body);
    }
  });
  return scripts;
}

std::string with_style_nonces(std::string_view html, std::string_view placeholder) {
  // Edits are collected first and applied back to front so earlier offsets stay valid.
  struct Edit {
    size_t begin;
    size_t end;
    std::string text;
  };
  // The scan runs left to right, so edits are already in ascending order and do not overlap;
  // applying them in reverse relies on that.
  std::vector<Edit> edits;
  std::string attribute = "nonce=\"" + std::string(placeholder) + "\"";
  scan(html, [&](const Tag &tag, std::string_view /*body*/) {
    if (tag.name != "style") {
      return;
    }
    auto nonce = std::find_if(tag.attributes.begin(), tag.attributes.end(),
                              [](const Attribute &a) { return a.name == "nonce"; });
    if (nonce != tag.attributes.end()) {
      edits.push_back({nonce->begin, nonce->end, attribute});
    } else {
      // An empty range makes this an insertion: in `<style>` the name ends at offset 6, and the
      // text goes in before the '>'.
      edits.push_back({tag.name_end, tag.name_end, " " + attribute});
    }
  });
  std::string out(html);
  // From the end, so earlier offsets stay valid.
  std::for_each(edits.rbegin(), edits.rend(), [&out](const Edit &edit) {
    out.replace(edit.begin, edit.end - edit.begin, edit.text);
  });
  return out;
}

} // namespace orlune::assetgen

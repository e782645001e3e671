/*
 * Keeps a libsoup cookie jar in step with a tab-separated text file. Construction fills the jar
 * from the file and then starts listening for changes; a change queues an idle callback that
 * rewrites the whole file, and destruction writes it a last time. parse_line and append_line share
 * one field order, so a change to either needs the same change in the other. The delayed save
 * needs a running GLib main loop.
 */
#include "cookie_store.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orlune::facilities {

namespace {

constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";

std::int64_t now_seconds() { return g_get_real_time() / G_USEC_PER_SEC; }

// Bytes from 0x80 up pass, so UTF-8 text is kept. Without the cast they would be negative where
// char is signed, and would count as below 0x20.
bool has_control_characters(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Empty fields are kept, so an empty cookie value still holds its place: two tabs in a row give an
// empty view between them, and n tabs give n + 1 fields. The views point into the text behind
// `line`.
std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

std::optional<SoupSameSitePolicy> same_site_from(std::string_view text) {
  if (text == "None") {
    return SOUP_SAME_SITE_POLICY_NONE;
  }
  if (text == "Lax") {
    return SOUP_SAME_SITE_POLICY_LAX;
  }
  if (text == "Strict") {
    return SOUP_SAME_SITE_POLICY_STRICT;
  }
  return std::nullopt;
}

std::string_view same_site_name(SoupSameSitePolicy policy) {
  switch (policy) {
  case SOUP_SAME_SITE_POLICY_NONE:
    return "None";
  case SOUP_SAME_SITE_POLICY_STRICT:
    return "Strict";
  case SOUP_SAME_SITE_POLICY_LAX:
    break;
  }
  return "Lax";
}

// One line: [#HttpOnly_]domain, subdomains flag, path, secure, expiry (Unix seconds), name,
// value and, optionally, the SameSite policy. Anything else is skipped.
SoupCookie *parse_line(std::string_view line, std::int64_t now) {
  // Tested before the comment check, since this prefix also begins with '#'.
  bool http_only = line.starts_with(kHttpOnlyPrefix);
  if (http_only) {
    line.remove_prefix(kHttpOnlyPrefix.size());
  } else if (line.empty() || line.front() == '#') {
    return nullptr;
  }
  auto fields = split_tabs(line);
  if (fields.size() != 7 && fields.size() != 8) {
    return nullptr;
  }
  // Tabs and line breaks are already used up as separators. This catches the rest, such as a NUL,
  // at which the C strings handed to libsoup would end early.
  for (auto field : fields) {
    if (has_control_characters(field)) {
      return nullptr;
    }
  }
  std::int64_t expires = 0;
  auto expiry = fields[4];
  auto [end, error] = std::from_chars(expiry.data(), expiry.data() + expiry.size(), expires);
  // The whole field must be a number: "123x" fails because parsing stops early, and a number too
  // large for 64 bits sets the error. An expiry of 0 is dropped as already past.
  if (error != std::errc{} || end != expiry.data() + expiry.size() || expires <= now) {
    return nullptr;
  }
  // A line of seven fields has no SameSite column and gets Lax. An unknown name in the eighth
  // field leaves this empty, and the line is dropped below.
  std::optional<SoupSameSitePolicy> same_site = SOUP_SAME_SITE_POLICY_LAX;
  if (fields.size() == 8) {
    same_site = same_site_from(fields[7]);
  }
  auto domain = fields[0];
  auto path = fields[2];
  if (domain.empty() || !path.starts_with('/') || !same_site ||
      (fields[3] != "TRUE" && fields[3] != "FALSE")) {
    return nullptr;
  }
  // libsoup takes a lifetime in int seconds, not a date, so the time left is computed and capped
  // at G_MAXINT. With now at 1000 and an expiry of 4600, max_age is 3600.
  int max_age = static_cast<int>(std::min<std::int64_t>(expires - now, G_MAXINT));
  SoupCookie *cookie =
      soup_cookie_new(std::string(fields[5]).c_str(), std::string(fields[6]).c_str(),
                      std::string(domain).c_str(), std::string(path).c_str(), max_age);
  soup_cookie_set_secure(cookie, fields[3] == "TRUE");
  soup_cookie_set_http_only(cookie, http_only);
  soup_cookie_set_same_site_policy(cookie, *same_site);
  return cookie;
}

void append_line(std::string &out, SoupCookie *cookie, std::int64_t now) {
  GDateTime *expires = soup_cookie_get_expires(cookie);
  if (expires == nullptr || g_date_time_to_unix(expires) <= now) {
    return; // ends with the run, or already over
  }
  std::string_view domain = soup_cookie_get_domain(cookie);
  std::string_view path = soup_cookie_get_path(cookie);
  std::string_view name = soup_cookie_get_name(cookie);
  std::string_view value = soup_cookie_get_value(cookie);
  // A field with a tab or line break would corrupt the file.
  if (domain.empty() || has_control_characters(domain) || has_control_characters(path) ||
      has_control_characters(name) || has_control_characters(value)) {
    return;
  }
  if (soup_cookie_get_http_only(cookie)) {
    out += kHttpOnlyPrefix;
  }
  // The subdomains flag is derived from the leading dot: ".example.org" writes TRUE, "example.org"
  // writes FALSE. parse_line does not read the flag back, because the dot in the domain already
  // carries it.
  out.append(domain)
      .append("\t")
      .append(domain.front() == '.' ? "TRUE" : "FALSE")
      .append("\t")
      .append(path)
      .append("\t")
      .append(soup_cookie_get_secure(cookie) ? "TRUE" : "FALSE")
      .append("\t")
      .append(std::to_string(g_date_time_to_unix(expires)))
      .append("\t")
      .append(name)
      .append("\t")
      .append(value)
      .append("\t")
      .append(same_site_name(soup_cookie_get_same_site_policy(cookie)))
      .append("\n");
}

std::string serialise(SoupCookieJar *jar) {
  std::string out = "# Netscape HTTP Cookie File\n"
                    "# Written by Orlune; edits are overwritten.\n\n";
  // The jar returns a new list holding copies of its cookies, so both the list and the cookies are
  // freed below.
  GSList *cookies = soup_cookie_jar_all_cookies(jar);
  std::int64_t now = now_seconds();
  for (GSList *item = cookies; item != nullptr; item = item->next) {
    append_line(out, static_cast<SoupCookie *>(item->data), now);
  }
  g_slist_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
  return out;
}

} // namespace

CookieStore::CookieStore(std::string path)
    : path_(std::move(path)), jar_(adopt_gobject(soup_cookie_jar_new())) {
  soup_cookie_jar_set_accept_policy(jar_.get(), SOUP_COOKIE_JAR_ACCEPT_ALWAYS);
  // Loading comes before the signal is connected, so the cookies read from the file do not
  // schedule a save of themselves.
  load();
  changed_handler_ =
      g_signal_connect(jar_.get(), "changed",
                       G_CALLBACK(+[](SoupCookieJar *, SoupCookie *, SoupCookie *, gpointer self) {
                         static_cast<CookieStore *>(self)->schedule_save();
                       }),
                       this);
}

CookieStore::~CookieStore() {
  // The signal handler and the idle callback both hold a bare pointer to this object. Both are
  // removed before it goes, as the jar lives on if other code holds a reference to it.
  g_signal_handler_disconnect(jar_.get(), changed_handler_);
  if (save_source_ != 0) {
    g_source_remove(save_source_);
  }
  (void)save(); // nothing more can be done about a failure at exit
}

void CookieStore::load() {
  gchar *raw = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path_.c_str(), &raw, &length, nullptr)) {
    return; // no file yet, or unreadable: start empty
  }
  GCharPtr contents(raw);
  std::string_view text(contents.get(), length);
  std::int64_t now = now_seconds();
  while (!text.empty()) {
    // Either byte ends a line, so a CRLF file yields an extra empty line after each one, which
    // parse_line skips.
    size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    // A last line without a line break gives npos, and npos + 1 would wrap to 0: nothing would be
    // removed and the loop would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (SoupCookie *cookie = parse_line(line, now)) {
      soup_cookie_jar_add_cookie(jar_.get(), cookie); // takes the cookie
    }
  }
}

void CookieStore::schedule_save() {
  // A response often sets several cookies at once: one write after the burst.
  if (save_source_ != 0) {
    return;
  }
  save_source_ = g_idle_add(
      [](gpointer self) -> gboolean {
        auto *store = static_cast<CookieStore *>(self);
        // Cleared because the source ends with this callback. A stale id would make every later
        // schedule_save return early, and the destructor would try to remove a source that is
        // gone.
        store->save_source_ = 0;
        (void)store->save(); // a failure is tried again at the next change and at exit
        return G_SOURCE_REMOVE;
      },
      this);
}

Result<void> CookieStore::save() {
  GCharPtr directory(g_path_get_dirname(path_.c_str()));
  // A directory that already exists counts as success and keeps its mode.
  if (g_mkdir_with_parents(directory.get(), 0700) != 0) {
    return Error{std::string("cannot create ") + directory.get() +
                 " for the cookie file: " + g_strerror(errno)};
  }
  std::string contents = serialise(jar_.get());
  GErrorSlot error;
  if (!g_file_set_contents_full(path_.c_str(), contents.data(),
                                static_cast<gssize>(contents.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, error.out())) {
    return Error{"cannot write the cookie file: " + error.message()};
  }
  return {};
}

} // namespace orlune::facilities

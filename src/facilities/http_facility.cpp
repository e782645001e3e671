/*
 * Exposes the request table to pages as five commands. `register_commands` pairs a command name
 * and its argument rules with a table method, and one adapter forwards the calls. Locking the weak
 * pointer keeps the table alive until the method returns, even if the facility is destroyed
 * meanwhile.
 */
#include "http_facility.h"

#include "http_request_table.h"

namespace orlune::facilities {

std::string http_cookie_file(std::string_view identifier) {
  GCharPtr path(g_build_filename(g_get_user_cache_dir(), std::string(identifier).c_str(),
                                 ".cookies", nullptr));
  return path.get();
}

HttpFacility::HttpFacility(std::string cookie_file, std::string extra_ca_file)
    : table_(std::make_shared<HttpRequestTable>(std::move(cookie_file), std::move(extra_ca_file))) {
}

HttpFacility::~HttpFacility() = default;

void HttpFacility::register_commands(CommandTable &commands) {
  using Handler = void (HttpRequestTable::*)(const Invocation &, Responder);
  auto add = [&](const char *name, ArgRules args, Handler handler) {
    commands.add(name, std::move(args),
                 [table = std::weak_ptr<HttpRequestTable>(table_), handler](const Invocation &call,
                                                                            Responder reply) {
                   if (auto live = table.lock()) {
                     ((*live).*handler)(call, std::move(reply));
                   } else {
                     reply.reject("the HTTP facility has shut down");
                   }
                 });
  };
  // fetch() treats null like an absent argument: no method means GET, no timeout means no limit,
  // and no redirection count means 20.
  add("http.fetch",
      {{"url", ArgType::String, Presence::Required},
       {"method", ArgType::String, Presence::Nullable},
       {"headers", ArgType::HeaderPairs, Presence::Nullable},
       {"body", ArgType::String, Presence::Nullable},
       {"connectTimeout", ArgType::Count, Presence::Nullable},
       {"maxRedirections", ArgType::Count, Presence::Nullable}},
      &HttpRequestTable::fetch);
  // The same argument name carries two kinds of id: the first and third commands below take the
  // request's, the other two the body's.
  const ArgRules rid{{"rid", ArgType::ResourceId, Presence::Required}};
  add("http.fetch_send", rid, &HttpRequestTable::send);
  add("http.fetch_read_body", rid, &HttpRequestTable::read_body);
  add("http.fetch_cancel", rid, &HttpRequestTable::cancel);
  add("http.fetch_cancel_body", rid, &HttpRequestTable::cancel_body);
}

} // namespace orlune::facilities

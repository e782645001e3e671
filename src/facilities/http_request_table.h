// The HTTP facility's requests and response bodies by id, sent through one libsoup session with
// the persistent cookie jar.
#pragma once

#include "command.h"
#include "cookie_store.h"
#include "http_exchange.h"
#include "util/gobject_ptr.h"

#include <libsoup/soup.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace orlune::facilities {

class HttpRequestTable : public std::enable_shared_from_this<HttpRequestTable> {
public:
  HttpRequestTable(std::string cookie_file, std::string extra_ca_file);
  HttpRequestTable(const HttpRequestTable &) = delete;
  HttpRequestTable &operator=(const HttpRequestTable &) = delete;
  HttpRequestTable(HttpRequestTable &&) = delete;
  HttpRequestTable &operator=(HttpRequestTable &&) = delete;

  ~HttpRequestTable();

  void fetch(const Invocation &call, Responder reply);
  void send(const Invocation &call, Responder reply);
  void read_body(const Invocation &call, Responder reply);
  void cancel(const Invocation &call, Responder reply);
  void cancel_body(const Invocation &call, Responder reply);

private:
  using Requests = std::map<std::uint64_t, std::unique_ptr<Exchange>>;

  struct SendOp {
    std::weak_ptr<HttpRequestTable> table;
    std::uint64_t id;
    Responder reply;
  };
  struct ReadOp {
    std::weak_ptr<HttpRequestTable> table;
    std::uint64_t id;
    GObjectPtr<GInputStream> stream;
    Responder reply;
  };

  static void on_sent(GObject *source, GAsyncResult *result, gpointer data);
  static void on_read(GObject *source, GAsyncResult *result, gpointer data);
  void finish_send(std::uint64_t id, GObjectPtr<GInputStream> stream, const GErrorSlot &error,
                   Responder reply);
  void finish_read(std::uint64_t id, GInputStream *stream, GBytesPtr bytes, const GErrorSlot &error,
                   Responder reply);

  Requests::iterator find_request(const Invocation &call, Responder &reply);
  Requests::iterator find_body(const Invocation &call, Responder &reply);
  void forget(Requests::iterator it);

  // Trusts, besides the system's authorities, the one in `extra_ca_file_` (the sandbox
  // profile's local platform); read when first needed, since the file may appear later.
  void trust_extra_authority(SoupMessage *message);
  static gboolean on_accept_certificate(SoupMessage *message, GTlsCertificate *peer,
                                        GTlsCertificateFlags errors, gpointer authority);

  std::string extra_ca_file_;
  GObjectPtr<GTlsCertificate> extra_ca_;
  CookieStore cookies_;
  GObjectPtr<SoupSession> session_;
  Requests requests_;
  std::map<std::uint64_t, std::uint64_t> bodies_; // body id -> request id
  std::uint64_t next_id_ = 1;                     // shared by requests and bodies
};

} // namespace orlune::facilities

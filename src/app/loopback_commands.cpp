/*
 * Connects the two sign-in commands to one shared set of listeners. Beginning runs directly in the
 * handler and later reports as events; cancelling goes to a worker and answers when that is done.
 */
#include "loopback_commands.h"

#include "facilities/args.h"
#include "util/worker_job.h"

#include <string>
#include <string_view>
#include <utility>

namespace orlune::app {

namespace {

const facilities::ArgRules kRedirectUri{
    {"redirectUri", facilities::ArgType::String, facilities::Presence::Required}};

// The router has checked that the argument is there and is a string.
std::string redirect_uri_of(const facilities::Invocation &call) {
  return call.args.at("redirectUri").get<std::string>();
}

} // namespace

void register_loopback_commands(bridge::CommandRouter &router,
                                std::shared_ptr<oauth_loopback::LoopbackListeners> listeners,
                                bridge::EventEmitter &emitter) {
  // This handler copies the shared pointer and the second one moves it, so the order of the two
  // registrations matters.
  router.add("oauth_begin_loopback", kRedirectUri,
             [listeners, emitter = &emitter](const facilities::Invocation &call,
                                             facilities::Responder reply) {
               auto started =
                   listeners->begin(redirect_uri_of(call),
                                    [emitter](std::string_view event, const std::string &message) {
                                      // The event name arrives as a view, so it is copied into a
                                      // string of its own before it is emitted.
                                      emitter->emit_from_any_thread(std::string(event), message);
                                    });
               started ? reply.resolve(nullptr) : reply.reject(started.error());
             });
  // Waiting for the listener's socket to close happens off the main loop.
  router.add("oauth_cancel_loopback", kRedirectUri,
             [listeners = std::move(listeners)](const facilities::Invocation &call,
                                                facilities::Responder reply) {
               // The redirect URI is copied out of the call here, since the job may run after the
               // handler has returned.
               run_on_worker(
                   nullptr,
                   [listeners, redirect_uri = redirect_uri_of(call)] {
                     return listeners->cancel(redirect_uri);
                   },
                   [reply = std::move(reply)](Result<bool> stopped) mutable {
                     // false is a normal answer and resolves; the command rejects only on an
                     // error.
                     stopped ? reply.resolve(stopped.value()) : reply.reject(stopped.error());
                   });
             });
}

} // namespace orlune::app

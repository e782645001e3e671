/*
 * Writes text to a file the user chose in the save dialog. The handler first checks the path
 * against the save targets, then leaves the size and encoding checks and the write to a worker,
 * whose result becomes the answer.
 */
#include "save_text_file.h"

#include "facilities/args.h"
#include "util/gobject_ptr.h"
#include "util/worker_job.h"

#include <glib.h>

namespace orlune::app {

// The limit counts bytes, not characters, and text of exactly that size is still written. Empty
// text is valid and gives an empty file.
Result<void> write_text_file(const std::string &path, const std::string &contents) {
  if (contents.size() > kMaxSavedTextBytes) {
    return Error{"Text too large: " + std::to_string(contents.size()) +
                 " bytes, more than the limit of " + std::to_string(kMaxSavedTextBytes) + " bytes"};
  }
  if (!g_utf8_validate(contents.data(), static_cast<gssize>(contents.size()), nullptr)) {
    return Error{"Invalid text: it is not valid UTF-8"};
  }
  GErrorSlot error;
  constexpr int kReadableByAll = 0644; // a document of the user's, like any other they save
  // The consistent mode replaces the file as a whole, so a write that fails midway does not leave
  // the user's earlier document cut short.
  if (g_file_set_contents_full(path.c_str(), contents.data(), static_cast<gssize>(contents.size()),
                               G_FILE_SET_CONTENTS_CONSISTENT, kReadableByAll,
                               error.out()) == FALSE) {
    return Error{error.message()};
  }
  return {};
}

void register_save_text_file(bridge::CommandRouter &router,
                             std::shared_ptr<facilities::SaveTargets> targets) {
  using facilities::ArgType;
  using facilities::Presence;
  router.add("save_text_file",
             {{"path", ArgType::String, Presence::Required},
              {"contents", ArgType::String, Presence::Required}},
             [targets = std::move(targets)](const facilities::Invocation &call,
                                            facilities::Responder reply) {
               auto path = facilities::string_arg(call.args, "path").value_or("");
               // Asked before the contents are copied out, so a refused path costs no copy and
               // starts no worker.
               if (!targets->take(path)) {
                 reply.reject("Not allowed to write " + path +
                              ": it is not the file chosen in the save dialog");
                 return;
               }
               auto contents = facilities::string_arg(call.args, "contents").value_or("");
               // Path and contents move into the job, which then needs nothing from the call.
               run_on_worker(
                   nullptr,
                   [path = std::move(path), contents = std::move(contents)]() {
                     return write_text_file(path, contents);
                   },
                   [reply = std::move(reply)](const Result<void> &written) mutable {
                     written ? reply.resolve(nullptr) : reply.reject(written.error());
                   });
             });
}

} // namespace orlune::app

/*
 * Turns a file name and its Base64 text into a file on disk and answers the path. store() makes
 * its checks and decodes before it takes the lock, then prepares the folder, removes old files and
 * writes the new one while holding it. The command handler passes that work to a worker and, once
 * it succeeds, records the path as picked before it answers. No list of stored files is kept in
 * memory: each store that gets that far reads the folder anew, so files from earlier runs count
 * too.
 */
#include "dropped_files.h"

#include "facilities/args.h"
#include "util/base64.h"
#include "util/gobject_ptr.h"
#include "util/worker_job.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace orlune::app {

namespace {

// For the checks that run before the name is known to be short, valid UTF-8 and free of control
// characters, so the message leaves the name out.
Error bad_name(const std::string &reason) { return Error{"Invalid file name: " + reason}; }

Error bad_name(const std::string &name, const std::string &reason) {
  return Error{"Invalid file name \"" + name + "\": " + reason};
}

// ".png" for "Screenshot.PNG"-like names: letters and digits only, else no extension at all.
std::string extension_of(const std::string &name) {
  constexpr size_t kLongestExtension = 16;
  auto dot = name.rfind('.');
  // "archive.tar.gz" gives ".gz". A leading dot (".profile"), a trailing dot ("notes.") or more
  // than 16 characters after the last dot give no extension.
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size() ||
      name.size() - dot - 1 > kLongestExtension) {
    return {};
  }
  auto extension = name.substr(dot + 1);
  bool plain = std::all_of(extension.begin(), extension.end(),
                           [](char c) { return g_ascii_isalnum(c) != FALSE; });
  return plain ? "." + extension : std::string{};
}

struct StoredFile {
  std::string path;
  std::uint64_t size = 0;
  // Nanoseconds rather than seconds, so files stored within the same second still sort by age.
  std::int64_t modified_ns = 0;
};

// The regular files of the folder, oldest first, as make_room needs them. A folder that cannot be
// opened gives an empty list.
std::vector<StoredFile> files_in(const std::string &folder) {
  std::vector<StoredFile> files;
  GDirPtr dir(g_dir_open(folder.c_str(), 0, nullptr));
  if (!dir) {
    return files;
  }
  while (const char *entry = g_dir_read_name(dir.get())) {
    std::string path = folder + "/" + entry;
    GStatBuf info{};
    // lstat does not follow symbolic links, so links, like subfolders, are neither counted nor
    // removed.
    if (g_lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      files.push_back({path, static_cast<std::uint64_t>(info.st_size),
                       std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec});
    }
  }
  std::sort(files.begin(), files.end(),
            [](const auto &a, const auto &b) { return a.modified_ns < b.modified_ns; });
  return files;
}

std::string too_large(std::uint64_t size) {
  return "File too large: " + std::to_string(size) + " bytes, more than the limit of " +
         std::to_string(kMaxDroppedFileBytes) + " bytes";
}

} // namespace

Result<void> check_dropped_name(const std::string &name) {
  if (name.empty()) {
    return bad_name("it is empty");
  }
  if (name.find('\0') != std::string::npos) {
    return bad_name("it contains a NUL character");
  }
  if (name.size() > kMaxDroppedNameBytes) {
    return bad_name("it is longer than " + std::to_string(kMaxDroppedNameBytes) + " bytes");
  }
  if (g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr) == FALSE) {
    return bad_name("it is not valid UTF-8");
  }
  // Without the cast, the bytes of non-ASCII letters are negative where char is signed and would
  // pass for control characters.
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
    return bad_name("it contains a control character");
  }
  // The backslash is refused too, although it is an ordinary character in a Linux file name.
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    return bad_name(name, "it contains a path separator");
  }
  if (name == "." || name == "..") {
    return bad_name(name, "it names a folder");
  }
  return {};
}

Result<std::string> DroppedFiles::store(const std::string &name, const std::string &base64) {
  if (auto checked = check_dropped_name(name); !checked) {
    return Error{checked.error()};
  }
  // The size first: a text far too long is refused without reading it through.
  auto size = static_cast<std::uint64_t>(base64_decoded_size(base64));
  if (size > kMaxDroppedFileBytes) {
    return Error{too_large(size)};
  }
  if (!is_standard_base64(base64)) {
    return Error{"Invalid file contents: not standard Base64 (A-Z, a-z, 0-9, \"+\", \"/\" and "
                 "\"=\" padding, no line breaks)"};
  }
  gsize length = 0;
  // Empty text is allowed and makes an empty file: no buffer and a length of 0. Otherwise the
  // GBytes takes over the decoded buffer and frees it on every way out.
  guchar *decoded = base64.empty() ? nullptr : g_base64_decode(base64.c_str(), &length);
  GBytesPtr bytes(g_bytes_new_take(decoded, length));

  // Held from here through the write, so two stores on different workers cannot both count on the
  // same free place.
  std::lock_guard lock(mutex_);
  constexpr int kOwnerOnlyFolder = 0700;
  // g_mkdir_with_parents leaves the mode of an existing folder alone, so g_chmod sets it each
  // time.
  if (g_mkdir_with_parents(folder_.c_str(), kOwnerOnlyFolder) != 0 ||
      g_chmod(folder_.c_str(), kOwnerOnlyFolder) != 0) {
    return Error{"Cannot make the folder " + folder_ + ": " + g_strerror(errno)};
  }
  // Runs before the write, so the new file is not itself among the candidates for removal.
  make_room(size);
  GCharPtr fresh(g_uuid_string_random());
  std::string path = folder_ + "/" + fresh.get() + extension_of(name);
  GErrorSlot error;
  constexpr int kOwnerOnly = 0600;
  // The consistent mode replaces the file as a whole, so an interrupted write leaves no
  // half-written file under this path.
  if (g_file_set_contents_full(path.c_str(),
                               static_cast<const gchar *>(g_bytes_get_data(bytes.get(), nullptr)),
                               static_cast<gssize>(length), G_FILE_SET_CONTENTS_CONSISTENT,
                               kOwnerOnly, error.out()) == FALSE) {
    return Error{error.message()};
  }
  return path;
}

// The caller holds mutex_ and has made the folder. A single file larger than the byte bound
// empties the folder and is still stored.
void DroppedFiles::make_room(std::uint64_t incoming) const {
  auto files = files_in(folder_);
  std::uint64_t total = incoming;
  for (const auto &file : files) {
    total += file.size;
  }
  // One place is kept free for the incoming file.
  size_t kept = files.size();
  for (const auto &file : files) {
    // The count must be strictly below the bound. With the default of 500 and 500 files present,
    // the oldest goes, kept becomes 499 and the loop stops there if the bytes fit as well.
    if (kept < bounds_.files && total <= bounds_.bytes) {
      break;
    }
    g_remove(file.path.c_str());
    total -= file.size;
    kept -= 1;
  }
}

void register_store_dropped_file(bridge::CommandRouter &router,
                                 std::shared_ptr<DroppedFiles> dropped,
                                 std::shared_ptr<facilities::PickedFiles> picked) {
  using facilities::ArgType;
  using facilities::Presence;
  router.add("store_dropped_file",
             {{"name", ArgType::String, Presence::Required},
              {"base64", ArgType::String, Presence::Required}},
             [dropped = std::move(dropped), picked = std::move(picked)](
                 const facilities::Invocation &call, facilities::Responder reply) {
               auto name = facilities::string_arg(call.args, "name").value_or("");
               auto base64 = facilities::string_arg(call.args, "base64").value_or("");
               // The job holds its own reference to the store and owns both texts, so it depends
               // on nothing from the call that started it.
               run_on_worker(
                   nullptr,
                   [dropped, name = std::move(name), base64 = std::move(base64)]() {
                     return dropped->store(name, base64);
                   },
                   // The list of picked files is kept on the main thread.
                   [picked, reply = std::move(reply)](Result<std::string> stored) mutable {
                     if (!stored) {
                       reply.reject(stored.error());
                       return;
                     }
                     (void)picked->remember({stored.value()});
                     // Answered after the path is recorded, so the page can use the file as soon
                     // as it learns the path.
                     reply.resolve(stored.value());
                   });
             });
}

} // namespace orlune::app

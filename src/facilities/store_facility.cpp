/*
 * Maps the store commands onto StoreFile objects held in one map keyed by resource id. store.load
 * resolves the name, then reuses the open store of that path or reads a new one, and answers with
 * its id. store.get_store looks a path up without opening it, and the remaining operations go
 * through on_store, which turns the id back into a store. Handlers capture this, so the facility
 * must outlive their use in the command table.
 */
#include "store_facility.h"

#include "args.h"

namespace orlune::facilities {

namespace {

// An empty result means no automatic saving, which only an explicit false asks for. A count is
// taken as milliseconds: 250 waits 250 ms, and 0 is a wait of zero, not "off". A missing or null
// value, true, and unfit values such as -5 or 1.5 give the default.
std::optional<std::chrono::milliseconds> auto_save_of(const nlohmann::json &args) {
  auto it = args.find("autoSave");
  if (it == args.end() || it->is_null()) {
    return kDefaultAutoSave;
  }
  if (it->is_boolean()) {
    return it->get<bool>() ? std::optional(kDefaultAutoSave) : std::nullopt;
  }
  if (it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0)) {
    return std::chrono::milliseconds(it->get<std::int64_t>());
  }
  return kDefaultAutoSave;
}

// A store path that does not name a file inside the app data folder.
std::string outside_data_folder(const std::string &command, const std::string &what) {
  return invalid_arg(command, "path", "a file name inside the app data folder") + ", not " + what;
}

} // namespace

StoreFacility::StoreFacility(std::string app_data_dir) : app_data_dir_(std::move(app_data_dir)) {}

StoreFacility::~StoreFacility() = default;

// The map keeps ownership; the pointer is good until close() erases the entry. Null means the id
// is not open.
StoreFile *StoreFacility::find(std::uint64_t rid) {
  auto it = stores_.find(rid);
  return it == stores_.end() ? nullptr : it->second.get();
}

bool StoreFacility::close(std::uint64_t rid) {
  auto it = stores_.find(rid);
  if (it == stores_.end()) {
    return false;
  }
  stores_.erase(it); // the destructor writes a pending save
  return true;
}

void StoreFacility::register_commands(CommandTable &commands) {
  // A search by path is enough to keep one store per file, because resolve_store_path() gives each
  // file one spelling. Handlers copy this lambda, since the local ends with the registration call.
  auto path_rid = [this](const std::string &path) -> std::optional<std::uint64_t> {
    for (const auto &[rid, store] : stores_) {
      if (store->path() == path) {
        return rid;
      }
    }
    return std::nullopt;
  };

  // The store file a call names, or nothing once the call has been answered with the reason.
  auto store_path_of = [this](const Invocation &call,
                              Responder &reply) -> std::optional<std::string> {
    auto name = string_arg(call.args, "path");
    if (!name) {
      reply.reject(missing_arg(call.command, "path"));
      return std::nullopt;
    }
    auto resolved = resolve_store_path(*name, app_data_dir_);
    if (!resolved) {
      // The error text is a noun phrase that completes the sentence, as in "..., not an absolute
      // path".
      reply.reject(outside_data_folder(call.command, resolved.error()));
      return std::nullopt;
    }
    return resolved.value();
  };

  const ArgRule path{"path", ArgType::String, Presence::Required};
  const ArgRule rid{"rid", ArgType::ResourceId, Presence::Required};
  const ArgRule key{"key", ArgType::String, Presence::Required};
  commands.add("store.load",
               {path,
                {"defaults", ArgType::Object},
                {"autoSave", ArgType::BooleanOrCount, Presence::Nullable}},
               [this, path_rid, store_path_of](const Invocation &call, Responder reply) {
                 auto path = store_path_of(call, reply);
                 if (!path) {
                   return;
                 }
                 // A file that is already open keeps its in-memory entries; the defaults and
                 // autoSave of this later call are ignored.
                 if (auto existing = path_rid(*path)) {
                   reply.resolve(*existing);
                   return;
                 }
                 StoreJson defaults = StoreJson::object();
                 if (auto it = call.args.find("defaults");
                     it != call.args.end() && it->is_object()) {
                   // The arguments are plain json and the store uses the ordered kind, so the
                   // value crosses over as text.
                   defaults = StoreJson::parse(it->dump());
                 }
                 auto store = std::make_unique<StoreFile>(*path, auto_save_of(call.args),
                                                          std::move(defaults));
                 // On failure the store is dropped before it enters the map. No timer is running
                 // yet, so its destructor writes nothing.
                 if (auto loaded = store->reload(); !loaded) {
                   reply.reject(loaded.error());
                   return;
                 }
                 // Ids count up from 1 and are not handed out again after a close, so an old id
                 // cannot reach a newer store.
                 std::uint64_t rid = next_rid_++;
                 stores_.emplace(rid, std::move(store));
                 reply.resolve(rid);
               });

  commands.add("store.get_store", {path},
               [path_rid, store_path_of](const Invocation &call, Responder reply) {
                 auto path = store_path_of(call, reply);
                 if (!path) {
                   return;
                 }
                 auto rid = path_rid(*path);
                 // Null tells the caller that the file is not open; it is not an error.
                 reply.resolve(rid ? nlohmann::json(*rid) : nlohmann::json(nullptr));
               });

  // The remaining operations all act on an open store.
  using StoreOp = std::function<void(StoreFile &, const Invocation &, Responder &)>;
  // Registers one operation with the rid rule placed before its own rules. The id is looked up
  // first, so op runs only with an open store, and op must then answer the reply itself. The
  // reference to commands is used only during registration and is not kept by the handler.
  auto on_store = [this, &commands, rid](const std::string &name, ArgRules more, StoreOp op) {
    ArgRules args{rid};
    args.insert(args.end(), more.begin(), more.end());
    commands.add(name, std::move(args),
                 [this, op = std::move(op)](const Invocation &call, Responder reply) {
                   auto rid = rid_arg(call.args);
                   StoreFile *store = rid ? find(*rid) : nullptr;
                   if (store == nullptr) {
                     reply.reject("store not found: the resource id is not an open store");
                     return;
                   }
                   op(*store, call, reply);
                 });
  };
  // Either returns the key or has already rejected the call. Callers do nothing on an empty
  // result, which keeps it to one answer per call.
  auto with_key = [](const Invocation &call, Responder &reply) {
    auto key = string_arg(call.args, "key");
    if (!key) {
      reply.reject(missing_arg(call.command, "key"));
    }
    return key;
  };
  // Converts through text back to the plain kind. Plain json sorts object keys, so objects nested
  // in a value reach the page in sorted order, not in the order of the file.
  auto to_json = [](const StoreJson &value) { return nlohmann::json::parse(value.dump()); };

  on_store("store.set", {key, {"value", ArgType::Any}},
           [with_key](StoreFile &store, const Invocation &call, Responder &reply) {
             if (auto key = with_key(call, reply)) {
               auto value = call.args.find("value");
               // A call without a value stores null, so the key exists afterwards.
               store.set(*key, value == call.args.end() ? StoreJson(nullptr)
                                                        : StoreJson::parse(value->dump()));
               reply.resolve(nullptr);
             }
           });
  on_store("store.get", {key},
           [with_key, to_json](StoreFile &store, const Invocation &call, Responder &reply) {
             if (auto key = with_key(call, reply)) {
               auto value = store.get(*key);
               // A missing key and a stored null both answer null; store.has tells them apart.
               reply.resolve(value ? to_json(*value) : nlohmann::json(nullptr));
             }
           });
  on_store("store.has", {key},
           [with_key](StoreFile &store, const Invocation &call, Responder &reply) {
             if (auto key = with_key(call, reply)) {
               reply.resolve(store.has(*key));
             }
           });
  on_store("store.delete", {key},
           [with_key](StoreFile &store, const Invocation &call, Responder &reply) {
             if (auto key = with_key(call, reply)) {
               // Answers whether the key was there; deleting an unknown key is no error.
               reply.resolve(store.erase(*key));
             }
           });
  on_store("store.clear", {}, [](StoreFile &store, const Invocation &, Responder &reply) {
    store.clear();
    reply.resolve(nullptr);
  });
  on_store("store.reset", {}, [](StoreFile &store, const Invocation &, Responder &reply) {
    store.reset();
    reply.resolve(nullptr);
  });
  on_store("store.keys", {}, [](StoreFile &store, const Invocation &, Responder &reply) {
    // Keys come in the order of the stored object. store.values and store.entries walk the same
    // object, so without a change in between their positions match.
    auto keys = nlohmann::json::array();
    for (const auto &[key, value] : store.entries().items()) {
      keys.push_back(key);
    }
    reply.resolve(keys);
  });
  on_store("store.values", {}, [to_json](StoreFile &store, const Invocation &, Responder &reply) {
    auto values = nlohmann::json::array();
    for (const auto &[key, value] : store.entries().items()) {
      values.push_back(to_json(value));
    }
    reply.resolve(values);
  });
  on_store("store.entries", {}, [to_json](StoreFile &store, const Invocation &, Responder &reply) {
    auto entries = nlohmann::json::array();
    for (const auto &[key, value] : store.entries().items()) {
      // One pair per entry, so {"a": 1, "b": 2} is answered as [["a", 1], ["b", 2]].
      entries.push_back(nlohmann::json::array({key, to_json(value)}));
    }
    reply.resolve(entries);
  });
  on_store("store.length", {}, [](StoreFile &store, const Invocation &, Responder &reply) {
    reply.resolve(store.entries().size());
  });
  on_store("store.reload", {}, [](StoreFile &store, const Invocation &, Responder &reply) {
    // On success the file's content replaces the entries, including changes not yet saved. On
    // failure the entries stay as they were.
    auto reloaded = store.reload();
    reloaded ? reply.resolve(nullptr) : reply.reject(reloaded.error());
  });
  on_store("store.save", {}, [](StoreFile &store, const Invocation &, Responder &reply) {
    auto saved = store.save();
    saved ? reply.resolve(nullptr) : reply.reject(saved.error());
  });
}

} // namespace orlune::facilities

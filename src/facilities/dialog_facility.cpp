/*
 * Shows GTK message boxes and file choosers for invocations and answers once the user responds.
 * Nothing blocks: a run function packs the Responder into closure data for the "response" signal,
 * shows the dialog and returns; the signal handler later unpacks it, answers and destroys the
 * dialog. Chosen paths are recorded in the shared PickedFiles or SaveTargets before the answer
 * goes out. The registered handlers keep a reference to the window registry, which therefore has
 * to outlive them.
 */
#include "dialog_facility.h"
#include "util/closure.h"

#include "args.h"
#include "util/gobject_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace orlune::facilities {

namespace {

using Json = nlohmann::json;

// An unknown label gives null, which GTK takes as no parent: the dialog still opens, but is tied
// to no window.
GtkWindow *parent_of(WindowRegistry &windows, const Invocation &call) {
  const ShellWindow *window = windows.find(call.label);
  return window != nullptr ? window->window : nullptr;
}

// The icon of a message box by its `kind`: "info" (also when left out), "warning" or "error".
std::optional<GtkMessageType> message_type(const Json &args) {
  std::string kind = string_arg(args, "kind").value_or("info");
  if (kind == "info") {
    return GTK_MESSAGE_INFO;
  }
  if (kind == "warning") {
    return GTK_MESSAGE_WARNING;
  }
  if (kind == "error") {
    return GTK_MESSAGE_ERROR;
  }
  // Any other kind gives nothing, so that run_message_box rejects the call and does not fall back
  // to an icon the page did not ask for.
  return std::nullopt;
}

// What a message box answers for the button the user chose (or for closing it).
using Answer = std::function<Json(gint response)>;

// What has to survive until the user responds, since the function that opened the dialog has
// returned by then.
struct DialogReply {
  Responder reply;
  Answer answer;
};

void on_response(GtkDialog *dialog, gint response, gpointer data) {
  auto pending = from_closure<DialogReply>(data);
  // Closing the box without a button also arrives here, with a response other than OK, so a
  // question then answers false.
  pending->reply.resolve(pending->answer(response));
  // Destroying the dialog also drops its signal connections, so the closure data serves one
  // response only.
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void run_message_box(WindowRegistry &windows, const Invocation &call, Responder reply,
                     const std::string &ok_default, std::optional<std::string> cancel_default,
                     Answer answer) {
  auto message = string_arg(call.args, "message");
  if (!message) {
    reply.reject(missing_arg(call.command, "message"));
    return;
  }
  auto type = message_type(call.args);
  if (!type) {
    reply.reject(invalid_arg(call.command, "kind", R"("info", "warning" or "error")"));
    return;
  }
  GtkWindow *parent = parent_of(windows, call);
  // The message goes in through "%s" because GTK reads this argument as a printf format; a text
  // such as "100% done" would otherwise be parsed for directives.
  GtkWidget *dialog = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), *type,
      GTK_BUTTONS_NONE, "%s", message->c_str());
  if (auto title = string_arg(call.args, "title")) {
    gtk_window_set_title(GTK_WINDOW(dialog), title->c_str());
  }
  // Without a default the box gets no cancel button, and a cancelLabel from the page has no
  // effect.
  if (cancel_default) {
    std::string cancel = string_arg(call.args, "cancelLabel").value_or(*cancel_default);
    gtk_dialog_add_button(GTK_DIALOG(dialog), cancel.c_str(), GTK_RESPONSE_CANCEL);
  }
  std::string ok = string_arg(call.args, "okLabel").value_or(ok_default);
  gtk_dialog_add_button(GTK_DIALOG(dialog), ok.c_str(), GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  // `reply` is moved away here, so each rejection has to come before this line.
  gpointer pending = into_closure<DialogReply>(std::move(reply), std::move(answer));
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_widget_show(dialog);
}

void add_filters(GtkFileChooser *chooser, const Json &args) {
  auto filters = args.find("filters");
  if (filters == args.end() || !filters->is_array()) {
    return;
  }
  for (const auto &entry : *filters) {
    GtkFileFilter *filter = gtk_file_filter_new();
    // value() throws when the entry is not an object or the name is not a string, so this relies
    // on the FileFilters rule having been checked before the handler runs.
    gtk_file_filter_set_name(filter, entry.value("name", "").c_str());
    for (const auto &extension : entry.value("extensions", Json::array())) {
      if (extension.is_string()) {
        std::string ext = extension.get<std::string>();
        // Extensions are expected without a dot: "png" becomes "*.png" and "tar.gz" becomes
        // "*.tar.gz". A lone "*" is passed as it is, since "*.*" would miss names without a dot.
        gtk_file_filter_add_pattern(filter, ext == "*" ? "*" : ("*." + ext).c_str());
      }
    }
    gtk_file_chooser_add_filter(chooser, filter); // takes the floating reference
  }
}

struct ChooserReply {
  Responder reply;
  bool multiple;
  // Where the chosen files are remembered as readable; null for a save or folder dialog.
  std::shared_ptr<PickedFiles> picked;
  // Where a save dialog's choice is remembered as writable once; null for the others.
  std::shared_ptr<SaveTargets> save_targets;
};

// GTK leaves out files that have no local path, so the result can be empty even after the user
// accepted. The list and its strings belong to the caller, hence the full free.
std::vector<std::string> chosen_files(GtkFileChooser *chooser) {
  std::vector<std::string> paths;
  GSList *files = gtk_file_chooser_get_filenames(chooser);
  for (GSList *item = files; item != nullptr; item = item->next) {
    paths.emplace_back(static_cast<const char *>(item->data));
  }
  g_slist_free_full(files, g_free);
  return paths;
}

void on_chooser_response(GtkDialog *dialog, gint response, gpointer data) {
  auto pending = from_closure<ChooserReply>(data);
  auto *chooser = GTK_FILE_CHOOSER(dialog);
  // The cancel button, Escape and closing the window all end up here. Dismissing the dialog is an
  // ordinary outcome, so the page gets null and not a rejection.
  if (response != GTK_RESPONSE_ACCEPT) {
    pending->reply.resolve(nullptr); // closed without a choice
    gtk_widget_destroy(GTK_WIDGET(dialog));
    return;
  }
  std::vector<std::string> paths = chosen_files(chooser);
  if (pending->picked) {
    // Remembered before the page hears of them; a failed save keeps them for this run only.
    (void)pending->picked->remember(paths);
  }
  // Save dialogs never select several files, so the first path is the whole choice.
  if (pending->save_targets && !paths.empty()) {
    pending->save_targets->remember(paths.front());
  }
  // The shape of the answer follows the request, not the number of files: with `multiple` one file
  // still comes as an array, without it as a plain string.
  if (pending->multiple) {
    pending->reply.resolve(Json(paths));
  } else {
    pending->reply.resolve(paths.empty() ? Json(nullptr) : Json(paths.front()));
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void run_file_chooser(WindowRegistry &windows, const Invocation &call, Responder reply, bool save,
                      std::shared_ptr<PickedFiles> picked,
                      std::shared_ptr<SaveTargets> save_targets) {
  bool directory = call.args.value("directory", false);
  // A save dialog names one file, so `multiple` is ignored there. So is `directory`, because
  // `save` is tested first when the action is chosen.
  bool multiple = !save && call.args.value("multiple", false);
  GtkFileChooserAction action = save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                            : GTK_FILE_CHOOSER_ACTION_OPEN;
  std::string title = string_arg(call.args, "title").value_or(save ? "Save" : "Open");
  // The trailing arguments pair each button label with its response and must end with a null
  // pointer.
  GtkWidget *dialog = gtk_file_chooser_dialog_new(
      title.c_str(), parent_of(windows, call), action, "_Cancel", GTK_RESPONSE_CANCEL,
      save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  auto *chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, multiple ? TRUE : FALSE);
  if (save) {
    // GTK leaves this off by default and would accept the name of an existing file without asking.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  }
  if (auto default_path = string_arg(call.args, "defaultPath")) {
    // An existing directory only sets where the dialog starts. Otherwise a save splits the path,
    // so "/tmp/new.txt" starts in "/tmp" and suggests "new.txt", a file that need not exist yet;
    // an open dialog tries to select the file itself.
    if (g_file_test(default_path->c_str(), G_FILE_TEST_IS_DIR)) {
      gtk_file_chooser_set_current_folder(chooser, default_path->c_str());
    } else if (save) {
      GCharPtr folder(g_path_get_dirname(default_path->c_str()));
      GCharPtr name(g_path_get_basename(default_path->c_str()));
      gtk_file_chooser_set_current_folder(chooser, folder.get());
      gtk_file_chooser_set_current_name(chooser, name.get());
    } else {
      gtk_file_chooser_set_filename(chooser, default_path->c_str());
    }
  }
  add_filters(chooser, call.args);
  // dialog.open hands in its PickedFiles for folder requests too. It is dropped here for those, so
  // choosing a folder records nothing as picked.
  gpointer pending = into_closure<ChooserReply>(
      std::move(reply), multiple,
      save || directory ? std::shared_ptr<PickedFiles>() : std::move(picked),
      save ? std::move(save_targets) : std::shared_ptr<SaveTargets>());
  g_signal_connect(dialog, "response", G_CALLBACK(on_chooser_response), pending);
  gtk_widget_show(dialog);
}

} // namespace

void register_dialog_facility(CommandTable &commands, WindowRegistry &windows,
                              std::shared_ptr<PickedFiles> picked,
                              std::shared_ptr<SaveTargets> save_targets) {
  // Shared by the three message boxes, so dialog.message accepts a cancelLabel as well.
  const ArgRules kMessageBoxArgs{{"message", ArgType::String, Presence::Required},
                                 {"title", ArgType::String},
                                 {"kind", ArgType::String},
                                 {"okLabel", ArgType::String},
                                 {"cancelLabel", ArgType::String}};
  const ArgRules kFileChooserArgs{{"title", ArgType::String},
                                  {"defaultPath", ArgType::String},
                                  {"directory", ArgType::Boolean},
                                  {"multiple", ArgType::Boolean},
                                  {"filters", ArgType::FileFilters}};
  commands.add("dialog.message", kMessageBoxArgs,
               [&windows](const Invocation &call, Responder reply) {
                 run_message_box(windows, call, std::move(reply), "Ok", std::nullopt,
                                 [](gint) { return Json(nullptr); });
               });
  // Builds the handler for a two-button box. The labels are captured as bare pointers, so they
  // must be string literals or otherwise live as long as the handler.
  auto question = [&windows](const char *ok, const char *cancel) {
    return [&windows, ok, cancel](const Invocation &call, Responder reply) {
      run_message_box(windows, call, std::move(reply), ok, std::string(cancel),
                      [](gint response) { return Json(response == GTK_RESPONSE_OK); });
    };
  };
  commands.add("dialog.ask", kMessageBoxArgs, question("Yes", "No"));
  commands.add("dialog.confirm", kMessageBoxArgs, question("Ok", "Cancel"));
  commands.add("dialog.open", kFileChooserArgs,
               [&windows, picked = std::move(picked)](const Invocation &call, Responder reply) {
                 // The captured pointer is copied into each call and not moved, since the same
                 // handler serves later calls too.
                 run_file_chooser(windows, call, std::move(reply), false, picked, nullptr);
               });
  commands.add(
      "dialog.save", kFileChooserArgs,
      [&windows, save_targets = std::move(save_targets)](const Invocation &call, Responder reply) {
        run_file_chooser(windows, call, std::move(reply), true, nullptr, save_targets);
      });
}

} // namespace orlune::facilities

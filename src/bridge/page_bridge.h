// Connects one web view to the command router: injects the bridge script and answers its
// messages, naming the view's window as the caller.
#pragma once

#include "command_router.h"

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace orlune::bridge {

// `manager` must be the view's own content manager; `router` must outlive the view.
void attach_page_bridge(WebKitWebView *view, WebKitUserContentManager *manager,
                        const std::string &label, const CommandRouter &router,
                        const std::string &os_facts_json,
                        const std::vector<std::string> &page_scripts = {});

} // namespace orlune::bridge

// Serves the shell's own URL scheme from the asset table. Never touches the file system.
#pragma once

#include "asset_response.h"

#include <webkit2/webkit2.h>

namespace orlune::assets {

// Registers the scheme on `context` as secure and CORS-enabled (not "local": WebKit would then
// treat every path as its own origin and refuse history.pushState between routes). `table` and
// `serving` must outlive the context.
void register_asset_scheme(WebKitWebContext *context, std::string_view scheme,
                           const AssetTable &table, const ServingPolicy &serving);

} // namespace orlune::assets

/*
 * Pins how inline_scripts collects script bodies and how with_style_nonces rewrites opening style
 * tags, on small hand-written pages.
 */
#include "html_scan.h"

#include <gtest/gtest.h>

using namespace orlune::assetgen;

TEST(HtmlScan, InlineScriptsInDocumentOrderAsWritten) {
  // Four bodies count: tag names match in any case, and `</scr"` does not close a script. Scripts
  // that are commented out, have `src`, are empty or sit inside a style do not.
  const char *page = R"(<html><head>
<!-- <script>skipped()</script> -->
<script>  one()  </script><script src="/a.js">ignored()</script><script></script>
<Script type="module">two("</scr" + "ipt>")</sCRIPT><script
  defer>three</script><template><script>four</script></template>
<style>script { x: "<script>no()</script>" }</style>
</head></html>)";
  EXPECT_EQ(inline_scripts(page),
            (std::vector<std::string>{"  one()  ", R"(two("</scr" + "ipt>"))", "three", "four"}));
}

TEST(HtmlScan, StyleNonces) {
  EXPECT_EQ(with_style_nonces("<style>a{}</style><STYLE media=x>b{}</STYLE>", "N"),
            R"(<style nonce="N">a{}</style><STYLE nonce="N" media=x>b{}</STYLE>)");
  EXPECT_EQ(with_style_nonces(R"(<style nonce='old' id="s">a{}</style>)", "N"),
            R"(<style nonce="N" id="s">a{}</style>)");
  // A tag whose name merely begins with "style" stays unchanged.
  EXPECT_EQ(with_style_nonces("<p>no styles</p><stylesheet>", "N"), "<p>no styles</p><stylesheet>");
}

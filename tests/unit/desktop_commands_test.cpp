/*
 * Checks small pieces of the desktop shell that can run without a window: reading a file as
 * Base64, the greeting, recognising link schemes, and the D-Bus names and address behind the
 * single instance. The file tests work on real files in a temporary folder that is removed when
 * the test ends. The bus address depends on environment variables, so that test changes them for
 * the whole process and puts them back at its end.
 */
#include "app/desktop_commands.h"
#include "facilities/deep_link.h"
#include "facilities/single_instance.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Owns a fresh folder; the X's in the template are replaced to make its name unique. Copying is
// ruled out because two owners would both delete the same folder.
class TempDir {
public:
  TempDir() : path_(g_dir_make_tmp("orlune-test-XXXXXX", nullptr)) {}
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string file(const std::string &name, const std::string &bytes) const {
    std::string path = path_ + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  const std::string &path() const { return path_; }

private:
  std::string path_;
};

} // namespace

TEST(ReadFileBase64, StandardAlphabetWithoutLineBreaks) {
  TempDir dir;
  EXPECT_EQ(orlune::app::read_file_base64(dir.file("empty", "")).value(), "");
  // The length is given because the bytes include a NUL. FB FF 00 splits into the 6-bit values 62,
  // 63, 60 and 0, so "+/8A" covers both characters in which the URL-safe alphabet differs; the
  // single byte left over gives "AQ==".
  EXPECT_EQ(
      orlune::app::read_file_base64(dir.file("bytes", std::string("\xfb\xff\x00\x01", 4))).value(),
      "+/8AAQ==");
  std::string large(100000, 'x');
  auto encoded = orlune::app::read_file_base64(dir.file("large", large)).value();
  EXPECT_EQ(encoded.find('\n'), std::string::npos);
  // Each started group of 3 bytes takes 4 characters: 100002 / 3 is 33334, which makes 133336.
  EXPECT_EQ(encoded.size(), (large.size() + 2) / 3 * 4);
}

TEST(ReadFileBase64, FailuresCarryTheSystemErrorText) {
  TempDir dir;
  auto missing = orlune::app::read_file_base64(dir.path() + "/missing");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "No such file or directory");
  auto directory = orlune::app::read_file_base64(dir.path());
  ASSERT_FALSE(directory);
  EXPECT_EQ(directory.error(), "Is a directory");
}

TEST(ReadFileBase64, OnlyRegularFilesUpToTheLimit) {
  TempDir dir;
  std::string big = dir.file("big", "");
  // truncate extends the empty file to one byte past the limit without writing any data.
  ASSERT_EQ(truncate(big.c_str(), static_cast<off_t>(orlune::app::kMaxReadFileBytes + 1)), 0);
  // /dev/zero never ends, so it must be refused before it is read. The last path is given with its
  // length to keep the NUL inside it; a C call would stop there and open /etc/hostname.
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/zero", "Not a regular file: a character device"},
      {"/dev/null", "Not a regular file: a character device"},
      {big, "File too large: 104857601 bytes, more than the limit of 104857600 bytes"},
      {std::string("/etc/hostname\0/dev/zero", 24), "Invalid path: it contains a NUL character"},
  };
  for (const auto &[path, message] : cases) {
    auto read = orlune::app::read_file_base64(path);
    ASSERT_FALSE(read) << path;
    EXPECT_EQ(read.error(), message) << path;
  }
}

TEST(DesktopCommands, GreetingNamesThePerson) {
  EXPECT_NE(orlune::app::greeting("Ada").find("Ada"), std::string::npos);
}

TEST(DeepLinks, OnlyUrlsOfTheConfiguredScheme) {
  using orlune::facilities::url_scheme;
  EXPECT_EQ(url_scheme("orlune://x"), "orlune");
  // The scheme comes back in lower case, since schemes do not depend on case.
  EXPECT_EQ(url_scheme("ORLUNE://oauth?code=1"), "orlune");
  EXPECT_EQ(url_scheme("https://example.com"), "https");
  EXPECT_FALSE(url_scheme("/usr/bin/orlune"));
  EXPECT_FALSE(url_scheme("--automation"));
  EXPECT_FALSE(url_scheme("not a url"));
}

TEST(SingleInstance, NamesAndBusAddress) {
  auto names = orlune::facilities::single_instance_names("com.velcor.my-app");
  EXPECT_EQ(names.bus_name, "com.velcor.my-app.SingleInstance");
  // D-Bus allows only letters, digits and underscores between the slashes of an object path, so
  // the hyphen that the bus name keeps becomes an underscore here.
  EXPECT_EQ(names.object_path, "/com/velcor/my_app/SingleInstance");
  EXPECT_EQ(orlune::facilities::single_instance_names("com.velcor.orlune").object_path,
            "/com/velcor/orlune/SingleInstance");

  // The values are copied because the pointer from g_getenv may not survive a change to the
  // environment.
  std::string saved_bus =
      g_getenv("DBUS_SESSION_BUS_ADDRESS") ? g_getenv("DBUS_SESSION_BUS_ADDRESS") : "";
  std::string saved_runtime = g_getenv("XDG_RUNTIME_DIR") ? g_getenv("XDG_RUNTIME_DIR") : "";
  g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  g_unsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(orlune::facilities::session_bus_address());
  g_setenv("XDG_RUNTIME_DIR", "/run/user/1000", TRUE);
  EXPECT_EQ(orlune::facilities::session_bus_address(), "unix:path=/run/user/1000/bus");
  // With both variables set, the explicit address wins over the one derived from the runtime
  // folder.
  g_setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/tmp/x", TRUE);
  EXPECT_EQ(orlune::facilities::session_bus_address(), "unix:path=/tmp/x");
  // The cast to void gives both branches the same type, as g_unsetenv returns nothing and g_setenv
  // a gboolean.
  saved_bus.empty() ? g_unsetenv("DBUS_SESSION_BUS_ADDRESS")
                    : (void)g_setenv("DBUS_SESSION_BUS_ADDRESS", saved_bus.c_str(), TRUE);
  saved_runtime.empty() ? g_unsetenv("XDG_RUNTIME_DIR")
                        : (void)g_setenv("XDG_RUNTIME_DIR", saved_runtime.c_str(), TRUE);
}

// The first argument of a command line, and the fatal-error text.
#include "app/rcfilter/CommandLine.h"

#include <gtest/gtest.h>

namespace rcf {
namespace {

TEST(CommandLineTest, FirstArgument) {
  const std::pair<std::string, std::string> rows[] = {
      {"rcfilter", ""},
      {"rcfilter /ih", "/ih"},
      {"rcfilter /IH", "/IH"},
      {"rcfilter /ih more args", "/ih"},
      {"rcfilter \"/ih\"", "/ih"},                   // quotes removed once
      {"rcfilter \"a\"b\"c\"", "a\"b\"c"},           // only the outer pair
      {"rcfilter \"\"/ih\"\"", "/ih\"\""},           // a leading "" is an empty argument
      {"\"C:\\Program Files\\rc.exe\" /ih", "/ih"},  // a quoted path is one token
      {"  rcfilter   \t /ih2", "/ih2"},
      {"rcfilter \"\" /ih", "/ih"},           // an empty quoted argument is skipped
      {"rcfilter a\"b c\"d e", "a\"b c\"d"},  // quoted stretch inside a token
      {"rcfilter \"open", "\"open"},          // unclosed quote runs to the end
      {"rcfilter \"", "\""},
      {"", ""},
  };
  for (const auto& [line, expected] : rows) EXPECT_EQ(FirstArgument(line), expected) << line;
}

TEST(CommandLineTest, JoinedArgvKeepsArgumentsWhole) {
  const char* argv[] = {"/opt/my apps/rcfilter", "/ih", "two words", ""};
  const std::string line = JoinCommandLine(4, argv);
  EXPECT_EQ(line, "\"/opt/my apps/rcfilter\" /ih \"two words\" \"\"");
  EXPECT_EQ(FirstArgument(line), "/ih");
  const char* spaced[] = {"rcfilter", "a b"};
  EXPECT_EQ(FirstArgument(JoinCommandLine(2, spaced)), "a b");
}

TEST(CommandLineTest, FatalErrorText) {
  EXPECT_EQ(FatalErrorText("std::bad_alloc", "/usr/bin/rcfilter", 0x1a2b, "out of memory"),
            "Exception std::bad_alloc in module /usr/bin/rcfilter at 00001A2B.\nout of memory");
}

}  // namespace
}  // namespace rcf

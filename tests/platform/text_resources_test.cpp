/*
 * Checks which names TextResources::Load turns into file content and which it refuses with
 * std::nullopt. The fixture writes a real folder tree with one good text under the assets root and
 * a secret beside it, so a name that got out of the root would find something to read. Each test
 * adds the files or links it needs, builds a loader on the root or on a link to it, and compares
 * the result byte for byte.
 */
#include "platform/core/text_resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A temporary folder holding an assets root and a secret file beside it.
class TextResourcesTest : public ::testing::Test {
 protected:
  TextResourcesTest() {
    root_ = base_ / "assets";
    fs::create_directories(root_ / "privacy");
    Write(root_ / "privacy" / "permissions.txt", "We ask for the camera.\n");
    Write(base_ / "secret.txt", "outside the root");
  }
  static void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps "\r\n" as written on every platform. The temporary stream closes at the
    // end of the statement, so the bytes are on disk before a loader reads them.
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // folder_ must stay declared before base_, because members are initialised in that order and
  // base_ is bound to the folder's path.
  const test_support::TempFolder folder_{"text-test"};
  const fs::path& base_ = folder_.path();
  fs::path root_;
};

TEST_F(TextResourcesTest, LoadsByPathWithoutExtension) {
  TextResources texts(root_);
  EXPECT_EQ(texts.Load("privacy/permissions"), "We ask for the camera.\n");
  EXPECT_EQ(texts.Load("privacy/permissions.txt"), std::nullopt) << "the extension is added, not expected";
  EXPECT_EQ(texts.Load("privacy/missing"), std::nullopt);
  EXPECT_EQ(texts.Load("privacy"), std::nullopt);
}

TEST_F(TextResourcesTest, LoadsUtf8NamesAndContentAsStored) {
  const std::string content = "宝宝饿了。\r\n请喂奶。";
  Write(root_ / "对话" / "喂奶.txt", content);
  Write(root_ / "bom.txt", "\xEF\xBB\xBF" "安安");
  Write(root_ / "empty.txt", "");
  TextResources texts(root_);
  EXPECT_EQ(texts.Load("对话/喂奶"), content);
  EXPECT_EQ(texts.Load("bom"), "安安") << "byte-order mark removed";
  // An empty file gives an empty string, which a caller can tell from the nullopt of a missing
  // one.
  EXPECT_EQ(texts.Load("empty"), "");
}

TEST_F(TextResourcesTest, RefusesPathsThatCouldLeaveTheRoot) {
  Write(root_ / "a" / "b.txt", "inside");
  TextResources texts(root_);
  // With ".txt" added this names the real secret file, and joining an absolute path onto the root
  // with the / operator would drop the root. The string needs a name of its own because the table
  // keeps only its c_str().
  const std::string absolute = (base_ / "secret").string();
  const char* refused[] = {
      "../secret",
      "privacy/../../secret",
      "privacy/../privacy/permissions",  // stays inside, but ".." is never allowed
      absolute.c_str(),
      "/etc/passwd",
      "",
      "./privacy/permissions",
      "privacy//permissions",
      "privacy/permissions/",
      "privacy\\permissions",
      "..",
  };
  for (const char* path : refused) EXPECT_EQ(texts.Load(path), std::nullopt) << '"' << path << '"';
  // A NUL would cut the file name short: "a/b.txt\0" must not open a/b.txt.
  EXPECT_EQ(texts.Load(std::string_view("a/b.txt\0", 8)), std::nullopt);
  // The file does load under its proper name, so the refusal above is not just a missing file.
  EXPECT_EQ(texts.Load("a/b"), "inside");
}

TEST_F(TextResourcesTest, SymbolicLinksMayNotLeadOutOfTheRoot) {
  // The links lead to things that exist, so a nullopt below comes from where a link ends and not
  // from a broken link.
  fs::create_symlink(base_ / "secret.txt", root_ / "leak.txt");
  fs::create_directory_symlink(base_, root_ / "up");
  fs::create_symlink(root_ / "privacy" / "permissions.txt", root_ / "alias.txt");
  // A sibling whose name merely starts with the root's name is still outside.
  Write(base_ / "assets-private" / "key.txt", "private");
  fs::create_directory_symlink(base_ / "assets-private", root_ / "sibling");
  TextResources texts(root_);
  EXPECT_EQ(texts.Load("leak"), std::nullopt);
  EXPECT_EQ(texts.Load("up/secret"), std::nullopt);
  EXPECT_EQ(texts.Load("sibling/key"), std::nullopt);
  EXPECT_EQ(texts.Load("alias"), "We ask for the camera.\n") << "links inside the root are fine";
}

TEST_F(TextResourcesTest, ARootReachedThroughALinkStillWorks) {
  // The text resolves to a path under assets, not under linked-assets, so the root has to be
  // resolved too before the two are compared.
  fs::create_directory_symlink(root_, base_ / "linked-assets");
  TextResources texts(base_ / "linked-assets");
  EXPECT_EQ(texts.Load("privacy/permissions"), "We ask for the camera.\n");
  // A root that does not exist is no error when the loader is built; the load simply finds
  // nothing.
  EXPECT_EQ(TextResources(base_ / "no-such-folder").Load("privacy/permissions"), std::nullopt);
}

TEST_F(TextResourcesTest, RefusesFilesOverTheSizeLimit) {
  // The limit is inclusive: kMaxBytes bytes load, and one more is refused.
  Write(root_ / "huge.txt", std::string(TextResources::kMaxBytes + 1, 'x'));
  Write(root_ / "limit.txt", std::string(TextResources::kMaxBytes, 'x'));
  TextResources texts(root_);
  EXPECT_EQ(texts.Load("huge"), std::nullopt);
  std::optional<std::string> limit = texts.Load("limit");
  ASSERT_TRUE(limit.has_value());
  EXPECT_EQ(limit->size(), TextResources::kMaxBytes);
}

}  // namespace
}  // namespace platform

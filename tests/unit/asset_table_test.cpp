#include "windows_app/asset_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {
namespace {

TEST(AssetTableTest, IsSortedInByteOrderWithUniqueNames) {
  const std::span<const AssetEntry> table = AssetTable();
  ASSERT_FALSE(table.empty());
  for (std::size_t i = 1; i < table.size(); ++i) {
    // memcmp order, i.e. bytes as unsigned, then length.
    const std::string_view a = table[i - 1].name;
    const std::string_view b = table[i].name;
    const int order = a.compare(b);
    EXPECT_LT(order, 0) << "\"" << a << "\" before \"" << b << "\"";
  }
}

TEST(AssetTableTest, UsesOnlyTheFourContentTypes) {
  const std::set<std::string_view> allowed = {"text/javascript; charset=utf-8",
                                              "text/css; charset=utf-8", "font/woff2",
                                              "application/wasm"};
  for (const AssetEntry& entry : AssetTable()) {
    EXPECT_TRUE(allowed.contains(entry.content_type)) << entry.name << ": " << entry.content_type;
    EXPECT_FALSE(entry.name.empty());
    EXPECT_EQ(entry.name.find('/'), std::string_view::npos) << entry.name;
  }
}

TEST(AssetTableTest, FindsEveryEntryByItsExactName) {
  const std::span<const AssetEntry> table = AssetTable();
  std::set<std::string_view> names;
  for (const AssetEntry& entry : table) {
    names.insert(entry.name);
  }
  for (const AssetEntry& entry : table) {
    EXPECT_EQ(FindAsset(entry.name), &entry) << entry.name;
    const std::string longer = std::string(entry.name) + "x";
    if (!names.contains(longer)) {
      EXPECT_EQ(FindAsset(longer), nullptr) << longer;
    }
    const std::string_view shorter = entry.name.substr(0, entry.name.size() - 1);
    if (!names.contains(shorter)) {
      EXPECT_EQ(FindAsset(shorter), nullptr) << shorter;
    }
  }
  EXPECT_EQ(FindAsset(""), nullptr);
}

// Byte order puts upper case before lower case and bytes over 0x7F last; a
// search that compared case-insensitively or with signed chars would miss.
TEST(AssetTableTest, SearchesInPlainByteOrder) {
  const std::vector<AssetEntry> table = {
      {"B-1.js", "text/javascript; charset=utf-8", "b"},
      {"a-1.js", "text/javascript; charset=utf-8", "a"},
      {"a-1.jsx", "text/javascript; charset=utf-8", "ax"},
      {"b-1.js", "text/javascript; charset=utf-8", "b1"},
      {"\xC3\xA9-1.js", "text/javascript; charset=utf-8", "e"},
  };
  for (const AssetEntry& entry : table) {
    EXPECT_EQ(FindAsset(table, entry.name), &entry) << entry.name;
  }
  for (const std::string_view missing : {"A-1.js", "b-1.JS", "a-1.j", "\xC3\xA9", "c", ""}) {
    EXPECT_EQ(FindAsset(table, missing), nullptr) << missing;
  }
  EXPECT_EQ(FindAsset(std::span<const AssetEntry>(), "a-1.js"), nullptr);
}

}  // namespace
}  // namespace zarn

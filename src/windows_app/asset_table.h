// The asset table: the page bundle's files built into the executable,
// sorted by name in plain byte order. The table itself is generated from
// web/bundle by tools/gen-asset-table.mjs (asset_index.cpp in the build tree).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zarn {

struct AssetEntry {
  std::string_view name;          // relative to "/assets/"
  std::string_view content_type;  // e.g. "text/javascript; charset=utf-8"
  std::string_view body;          // the file's bytes, verbatim
};

// Defined by the generated asset_index.cpp.
std::span<const AssetEntry> AssetTable();

// Binary search by exact name (byte comparison, then length).
const AssetEntry* FindAsset(std::string_view name);
const AssetEntry* FindAsset(std::span<const AssetEntry> table, std::string_view name);

}  // namespace zarn

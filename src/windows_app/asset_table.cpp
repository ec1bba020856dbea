#include "windows_app/asset_table.h"

#include <algorithm>

namespace zarn {

const AssetEntry* FindAsset(std::span<const AssetEntry> table, std::string_view name) {
  // std::string_view orders bytes as unsigned char, then by length: the
  // table's own order.
  const auto it = std::lower_bound(
      table.begin(), table.end(), name,
      [](const AssetEntry& entry, std::string_view wanted) { return entry.name < wanted; });
  if (it == table.end() || it->name != name) {
    return nullptr;
  }
  return &*it;
}

const AssetEntry* FindAsset(std::string_view name) { return FindAsset(AssetTable(), name); }

}  // namespace zarn

// TMapSource: one configured map tile (XYZ) or WMS source, as the user
// settings file keeps it and the map background layer uses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum TMapProviderType : std::int32_t { mptXYZ = 0, mptWMS = 1 };

struct TMapSource {
  std::string Name;
  std::int32_t ProviderType = mptXYZ;  // 0 XYZ tiles, 1 WMS
  std::string Url;
  std::string Attribution;
  std::int32_t MinZoom = 0;
  std::int32_t MaxZoom = 18;
  std::string ApiKey;  // secret: never logged, never shown in a message
  std::int32_t TileSize = 256;
  std::string Subdomains;
  bool BuiltIn = false;
  std::int32_t TileProjection = 3857;  // EPSG code
  std::string WmsLayers;
  std::string WmsFormat;

  friend bool operator==(const TMapSource&, const TMapSource&) = default;
};

// Renames the legacy names of the built-in orthophoto source
// ("Greece Ktimatologio Ortho", "Ktimatologio Orthophoto") to
// "Greece Ktimatologio Orthophoto", then removes every later entry whose name
// equals an earlier one (exact comparison).
void NormalizeMapSources(std::vector<TMapSource>& Sources);

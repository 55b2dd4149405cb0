// Where the more-games page finds its catalogue.
#pragma once

#include <filesystem>

namespace hb {

// The catalogue file; by default data/moreGames.json beside the game's pictures.
void setMoreGamesCatalogueFile(std::filesystem::path file);

}  // namespace hb

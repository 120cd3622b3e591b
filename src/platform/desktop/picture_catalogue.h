#pragma once
// Pictures for the named textures that scenes use (a material's mainTexture,
// an Image's sprite): the machinery of a catalogue, not its contents. The
// game gives its own tables of picture families and hands the painter to the
// renderer (SceneRenderer::SetPicturePainter); this layer knows no names.
//
// Names are matched against a table of families, first match first; a
// pattern ending in '*' matches every name with that prefix and the painter
// gets the rest of the name. Names outside every family get a labelled tile
// showing the name: legible, never an error.
#include <functional>
#include <span>
#include <string_view>

#include "platform/desktop/picture.h"

namespace platform::desktop {

// Makes the picture for a texture name; the result is never expected to be
// empty (an empty one is drawn white).
using PicturePaint = std::function<Picture(std::string_view name)>;

struct PictureFamily {
  std::string_view pattern;      // "tile_*" (prefix) or an exact name
  std::string_view description;  // one line, for tools
  // Paints the picture for `name`; `rest` is the part after the prefix
  // (empty for exact names).
  Picture (*paint)(std::string_view name, std::string_view rest);
};

// The family of `families` that paints `name` (the first match), or null.
const PictureFamily* FindPictureFamily(std::span<const PictureFamily> families, std::string_view name);
// The picture for `name` from `families` (never empty): an empty name gives
// a small white picture, a name no family matches its PlaceholderPicture.
Picture PaintFromFamilies(std::span<const PictureFamily> families, std::string_view name);
// The labelled tile given to unknown names: the name's "_"-separated parts
// as lines of dark text on a light tile whose tint follows the name.
Picture PlaceholderPicture(std::string_view name);

// The number at the end of `text` after its last '_' ("tile_sun_05"
// gives 5); -1 when there is none or it has more than 6 digits.
int TrailingNumber(std::string_view text);

}  // namespace platform::desktop

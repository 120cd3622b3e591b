/*
 * Joins the picture families of six scenes into one list and answers both name lookups and paint
 * requests from that same list.
 */
#include "art/game_pictures.h"

#include <vector>

#include "art/baby_pictures.h"
#include "art/jumper_pictures.h"
#include "art/minefield_pictures.h"
#include "art/room_pictures.h"
#include "art/shooter_pictures.h"
#include "art/soccer_pictures.h"

namespace art {

using platform::desktop::PictureFamily;

// The list is built on the first call, which C++ guards against concurrent callers. The vector is
// never changed afterwards, so spans and family pointers taken from it stay valid.
std::span<const PictureFamily> GamePictureFamilies() {
  // One span per scene family; a name two families share goes to the first.
  static const std::vector<PictureFamily> all = [] {
    std::vector<PictureFamily> families;
    for (std::span<const PictureFamily> scene :
         {RoomPictureFamilies(), ShooterPictureFamilies(), SoccerPictureFamilies(), MinefieldPictureFamilies(),
          JumperPictureFamilies(), BabyPictureFamilies()})
      families.insert(families.end(), scene.begin(), scene.end());
    return families;
  }();
  return all;
}

const PictureFamily* FindGamePictureFamily(std::string_view name) {
  return platform::desktop::FindPictureFamily(GamePictureFamilies(), name);
}

platform::desktop::Picture PaintGamePicture(std::string_view name) {
  return platform::desktop::PaintFromFamilies(GamePictureFamilies(), name);
}

}  // namespace art

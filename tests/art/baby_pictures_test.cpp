// The baby's face pictures: each mood the face can show has a face of its
// own (a mood the painter does not know would fall back to the content
// face and the baby would never look sad or asleep), and the two kinds of
// closed lids differ.
#include "art/baby_pictures.h"

#include <string>

#include <gtest/gtest.h>

#include "art/game_pictures.h"
#include "picture_difference.h"
#include "room/baby/baby_face.h"

namespace art {
namespace {

TEST(BabyPictures, EveryMoodHasAFaceOfItsOwn) {
  const auto& moods = room::BabyFace::kMoods;
  for (std::size_t i = 0; i < moods.size(); ++i) {
    const std::string name = "baby_face_" + std::string(moods[i]);
    ASSERT_NE(FindGamePictureFamily(name), nullptr) << name;
    for (std::size_t j = i + 1; j < moods.size(); ++j)
      EXPECT_GT(testing::Difference(PaintGamePicture(name), PaintGamePicture("baby_face_" + std::string(moods[j]))),
                1000)
          << moods[i] << " and " << moods[j] << " look alike";
  }
  EXPECT_GT(testing::Difference(PaintGamePicture("baby_eyelid_closed"), PaintGamePicture("baby_eyelid_happy")), 1000);
}

}  // namespace
}  // namespace art

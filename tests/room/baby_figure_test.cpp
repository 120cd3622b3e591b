// The baby's figure: the room's baby and the two visitors are the same
// figure under their own names, and each keeps its skin parts in the skin
// of its own body and its hair pieces in the picture of its own hair (the
// shop and the visit dress only the body and the hair).
#include <string>

#include "platform/media/rendering.h"
#include "room/main_prefs.h"
#include "room_fixture.h"

namespace room {
namespace {

class BabyFigureTest : public testing::RoomFixture {
 protected:
  void SetUp() override { LoadRoom(1.0f / 60.0f); }
  platform::Renderer& Part(const std::string& name) {
    platform::SceneObject* o = engine->FindAny(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->Get<platform::Renderer>();
  }
};

TEST_F(BabyFigureTest, EveryBabysPartsFollowItsOwnBodyAndHair) {
  struct Look {
    const char* baby;
    int skin;
    const char* hair;
  };
  const Look looks[] = {{"Baby", MainPrefs::SKINS_BLACK, "baby_hair_1"},
                        {"Baby_Host", MainPrefs::SKINS_MULAT, "hair_0"},
                        {"Baby_Guest", MainPrefs::SKINS_WHITE, "hair_1"}};
  for (const Look& l : looks) {
    if (platform::SceneObject* visitor = engine->FindAny(l.baby)) visitor->SetActive(true);
    Part(std::string(l.baby) + "_Body").material.color = MainPrefs::SKINS_COLOR[static_cast<std::size_t>(l.skin)];
    Part(std::string(l.baby) + "_Hair").material.mainTexture = l.hair;
  }
  engine->RunFrame(1.0f / 60.0f);
  for (const Look& l : looks) {
    SCOPED_TRACE(l.baby);
    for (const char* skin :
         {"_Head", "_Ear_Left", "_Arm_Right", "_Hand_Left", "_Leg_Left", "_Foot_Right", "_Eyelid_Right"})
      EXPECT_EQ(Part(l.baby + std::string(skin)).material.color,
                MainPrefs::SKINS_COLOR[static_cast<std::size_t>(l.skin)])
          << skin;
    for (const char* piece : {"_Hair_Curl", "_Hair_Lock_Left", "_Hair_Lock_Middle"})
      EXPECT_EQ(Part(l.baby + std::string(piece)).material.mainTexture, l.hair) << piece;
  }
}

}  // namespace
}  // namespace room

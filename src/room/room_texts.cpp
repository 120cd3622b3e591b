/*
 * Registers the room's translations with the engine's language service, one table per target
 * language. Each entry pairs a text as it was first written with its translation, so the source
 * text itself is the lookup key. Scene builders then pass that source text to platform::Say to get
 * the words to show.
 */
#include "room/room_texts.h"

#include "platform/ui/language.h"

namespace room {

// Must run before the forms are built, because their titles and captions are looked up while the
// panels are being made. For example, the title "Level up!" is passed to platform::Say during
// building and has its Chinese form in the "zh" table.
void AddRoomTexts(platform::Engine& engine) {
  platform::Language& language = engine.Use<platform::Language>();
  // These keys are the Chinese dialog texts, so this table runs the opposite way from the next
  // one. The 50 coins are plain words here and in the "Videos" note below; changing the amount
  // means editing both tables.
  language.AddTable("en", {
                              {"想让宝宝喝牛奶吗?", "Shall the baby drink some milk?"},
                              {"想给宝宝换尿布吗?", "Shall the baby get a fresh diaper?"},
                              {"是否观看广告增加50金币", "Watch an ad for 50 coins?"},
                          });
  // A key has to match the text used in the code character for character, including punctuation
  // and the \n line breaks. Rewording a caption where it is used, such as "Double coins today in"
  // on the daily panel, means changing its key here too.
  language.AddTable(
      "zh",
      {
          // Forms
          {"About", "关于"},
          {"Shop", "商店"},
          {"Rate the game", "给游戏评分"},
          {"Level up!", "升级啦！"},
          {"Games", "游戏"},
          {"Chat", "聊天"},
          {"Invite a friend", "邀请好友"},
          {"Daily reward", "每日奖励"},
          {"Exit the game", "退出游戏"},
          {"Double coins today in", "今天双倍金币的游戏"},
          {"Your baby grew up! Reward:", "宝宝长大了！奖励："},
          {"Space shooter", "太空射击"},
          {"Soccer", "足球"},
          {"Balloons", "气球"},
          {"Pillar jumper", "跳跃柱子"},
          {"Your baby is hungry: tap the bottle to feed it", "宝宝饿了：点奶瓶喂它"},
          {"Then tap the diaper to change it", "再点尿布给它换上"},
          {"Play a game to earn coins for the shop", "玩小游戏赚金币，去商店买东西"},
          {"Skip", "跳过"},
          {"Do you enjoy looking after your baby?\nTell us with a rating!", "喜欢照顾宝宝吗？\n给我们评个分吧！"},
          {"Rate ★★★★★", "评分 ★★★★★"},
          {"Visit a friend's baby on the same network:\nhost a visit here, or join theirs.",
           "在同一网络中拜访朋友的宝宝：\n在这里主持拜访，或加入对方的拜访。"},
          {"Enter address", "输入地址"},
          {"OK", "确定"},
          {"Exit", "退出"},
          {"babycare: feed, change, rock and play with your baby.", "宝宝照顾：喂奶、换尿布、哄睡、陪宝宝玩。"},
          {"More games", "更多游戏"},
          {"Community", "社区"},
          {"Terms of use", "使用条款"},
          {"Recording", "录屏"},
          {"New: Cat game", "新游戏：小猫"},
          {"New: Baby game", "新游戏：宝宝"},
          {"Videos", "视频"},
          {"More games: on a phone this opens the publisher's game list.", "更多游戏：在手机上打开发行商的游戏列表。"},
          {"Community: on a phone this opens the players' page.", "社区：在手机上打开玩家页面。"},
          {"Terms of use: what the game keeps and shares.", "使用条款：游戏保存和共享的信息。"},
          {"Recording: screen recording is not offered on this device.", "录屏：本设备不提供屏幕录制。"},
          {"Cat game: its store page opens on a phone; the promotion is done.",
           "小猫游戏：在手机上打开它的商店页面；推广已完成。"},
          {"Baby game: its store page opens on a phone; the promotion is done.",
           "宝宝游戏：在手机上打开它的商店页面；推广已完成。"},
          {"Videos: when coins run short, the shop offers one that pays 50.",
           "视频：金币不够时，商店会提供一段奖励50金币的视频。"},
          // The shop and the preview
          {"Eyes", "眼睛"},
          {"Hair", "头发"},
          {"Skin", "肤色"},
          {"Keep this look?", "保留这个造型吗？"},
          // The household labels
          {"Level", "等级"},
          {"Coins", "金币"},
          {"Milk", "奶瓶"},
          {"Diapers", "尿布"},
          {"Loading...", "加载中……"},
          // Hints
          {"Not enough coins", "金币不够"},
          {"Out of diapers: buy some in the shop", "没有尿布了，去商店买吧"},
          {"Out of milk: buy some in the shop", "没有奶瓶了，去商店买吧"},
          {"No video to show", "暂无视频"},
      });
}

}  // namespace room

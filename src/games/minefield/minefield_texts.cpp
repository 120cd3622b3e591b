/*
 * Registers the Chinese captions with the engine's Language under "zh", keyed by the English
 * strings that the scene builder passes to Say.
 */
#include "games/minefield/minefield_texts.h"

#include "platform/ui/language.h"

namespace minefield {

// Each key must equal the builder's string exactly, capitals and punctuation included, so a
// caption reworded there needs the same change here. One entry serves each use: "PLAY AGAIN"
// appears on both the pause and the game-over form.
void AddMinefieldTexts(platform::Engine& engine) {
  engine.Use<platform::Language>().AddTable("zh", {
                                                      {"BALLOON MINEFIELD", "气球雷区"},
                                                      {"Tap/click by the balloon to push it", "点击气球旁边，把它推开"},
                                                      {"START", "开始"},
                                                      {"PAUSED", "暂停"},
                                                      {"RESUME", "继续"},
                                                      {"PLAY AGAIN", "重新开始"},
                                                      {"TO THE ROOM", "回到房间"},
                                                      {"GAME OVER", "游戏结束"},
                                                      {"COINS", "金币"},
                                                      {"SCORE", "分数"},
                                                      {"BEST", "最高分"},
                                                  });
}

}  // namespace minefield

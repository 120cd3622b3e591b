// What a mini-game hands back to the care core when the player leaves it:
// the pay-out rule into the keys it shares with the room, and the coin
// factor of the game of the day. A mini-game needs nothing of the room for
// either; the room reads the keys again when it is loaded.
#pragma once

namespace platform {
class Engine;
class PreferenceStore;
}  // namespace platform

namespace care {

// The right of one game run to be paid out, once. A game takes one when its
// run starts (a member of the component that banks the run: a scene load
// makes a fresh one, a replay therefore a fresh run) and hands it to every
// PayOut; the first spends it, later ones change nothing. Two leave
// commands in one frame, or a replay and an exit, thus bank a run once
// without the game keeping a flag of its own.
class PayOutToken {
 public:
  // True once a PayOut has banked this run.
  bool spent() const { return spent_; }

 private:
  friend bool PayOut(platform::Engine& engine, PayOutToken& run, int amount, int coins);
  bool spent_ = false;
};

// Banks a mini-game's results, if `run` is not spent yet (then spends it and
// returns true; a spent token changes and flushes nothing and returns
// false): `amount` is its result (the coins in most games, the score in the
// minefield), `coins` the coins earned. In order:
//   - the stored "Expiriance_0" (float), if below 100, is raised by
//     amount / 5 in integer division (truncated toward zero: 14 adds 2);
//   - the stored "Progress_2" (float, the fun bar), if below 100, is raised
//     by amount;
//   - the stored "Money_Pref" (int) is raised by coins, kept within the
//     household's 0..Main::kFigureMax (never overflowing);
//   - the store is flushed (a failed write is logged, the values stay).
// Nothing is clamped to the bars' range: the room clamps a bar on its first
// frame and levels the experience up. An absent key counts as 0; a stored
// value that is not a number is left as it is.
bool PayOut(platform::Engine& engine, PayOutToken& run, int amount, int coins);

// The coin factor of mini-game `game` (CarePrefs::GAME_PENGUIN, GAME_PIG or
// GAME_PING_PONG): 2 when it is the stored game of the day ("Money_Gift",
// 0 when absent), else 1.
int DailyCoinFactor(const platform::PreferenceStore& prefs, int game);

}  // namespace care

/*
 * Watches the baby, the coins and the need bars for changes and answers each with an effect and a
 * sound. OnFrame compares the present values with those it stored at the end of the frame before,
 * then stores the new ones. The comparisons must therefore come first.
 */
#include "room/hud/care_answers.h"

#include "care/main.h"
#include "care/progress.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/media/particles.h"
#include "room/baby/main_baby.h"
#include "room/hud/coin_pop.h"
#include "room/hud/hud_layer.h"

namespace room {

void CareAnswers::OnFrame() {
  const MainBaby* b = baby.get();
  const care::Main* m = main.get();
  // Existing entries keep their values; a bar added later starts from 0 with no sparkle due.
  barValues_.resize(bars.size(), 0.0f);
  sparklesDue_.resize(bars.size(), false);
  if (primed_) {
    // Fires on the frame a flag drops from true to false. If both drop together there is one
    // burst.
    if (b && ((wasMilking_ && !b->isMilking) || (wasChanging_ && !b->isChangingDiapers))) Hearts();
    const HudLayer* hud = layer.get();
    const bool seen = !hud || hud->Shown();
    for (std::size_t i = 0; i < bars.size(); ++i) {
      const care::Progress* bar = bars[i].get();
      if (!bar) continue;
      // With fullAt 100, going from 98 to 100 marks the bar once; staying at 100 does not mark it
      // again.
      if (barValues_[i] < fullAt && bar->progress >= fullAt) sparklesDue_[i] = true;
      if (bar->progress < fullAt) sparklesDue_[i] = false;  // ran down before it was seen
      if (sparklesDue_[i] && seen) {
        sparklesDue_[i] = false;
        Sparkles(*bar);
      }
    }
    // Only growth counts. After a fall from 50 to 30 the stored sum is 30, so a rise to 45 pops
    // 15.
    if (m && m->money > money_) {
      if (CoinPop* pop = coinPop.get()) pop->Pop(m->money - money_);
      Play(coinSound);
      ++coins_;
    }
  }
  primed_ = true;
  if (b) {
    wasMilking_ = b->isMilking;
    wasChanging_ = b->isChangingDiapers;
  }
  if (m) money_ = m->money;
  for (std::size_t i = 0; i < bars.size(); ++i)
    if (const care::Progress* bar = bars[i].get()) barValues_[i] = bar->progress;
}

// Needs a live baby, which the caller has checked.
void CareAnswers::Hearts() {
  engine().Use<platform::Particles>().BurstAt(heartsEffect, baby->object(), heartsOffset);
  Play(heartsSound);
  ++hearts_;
}

void CareAnswers::Sparkles(const care::Progress& bar) {
  engine().Use<platform::Particles>().BurstAt(sparklesEffect, bar.object());
  Play(sparkleSound);
  ++sparkles_;
}

void CareAnswers::Play(const platform::AudioClip& sound) {
  if (platform::AudioSource* source = audio.get()) source->PlayOneShot(sound);
}

void CareAnswers::VisitFields(platform::FieldVisitor& v) {
  v.Field("baby", baby);
  v.Field("main", main);
  v.Field("bars", bars);
  v.Field("coinPop", coinPop);
  v.Field("layer", layer);
  v.Field("audio", audio);
  v.Field("heartsEffect", heartsEffect);
  v.Field("sparklesEffect", sparklesEffect);
  v.ReadOnly("heartsSound", [&] { return heartsSound.name; });
  v.ReadOnly("sparkleSound", [&] { return sparkleSound.name; });
  v.ReadOnly("coinSound", [&] { return coinSound.name; });
  v.Field("heartsOffset", heartsOffset);
  v.Field("fullAt", fullAt);
  v.ReadOnly("heartsShown", hearts_);
  v.ReadOnly("sparklesShown", sparkles_);
  v.ReadOnly("coinPops", coins_);
}

}  // namespace room

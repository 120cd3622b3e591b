/*
 * Chooses day or night from the device clock and applies that choice to the window picture, the
 * light and the camera tints. Scene start checks the hours and fills empty references, then the
 * same step runs again each frame, so changes to the settings also show at once.
 */
#include "room/scene/day_window.h"

#include <algorithm>

#include "platform/core/check.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"

namespace room {

bool DayWindow::isDay() const {
  const int hour = engine().clock().Now().hour;
  // The end hour is excluded: with 7 and 19, 18 is still day and 19 is night.
  return hour >= dayFrom && hour < nightFrom;
}

void DayWindow::OnSceneStart() {
  // Day cannot run past midnight; nightFrom = 24 makes every hour from dayFrom on day.
  BABYCARE_ASSERT(dayFrom >= 0 && dayFrom < nightFrom && nightFrom <= 24,
                  "DayWindow: give hours with 0 <= dayFrom < nightFrom <= 24");
  if (!pane) pane = object().Get<platform::Renderer>();
  if (!tint) tint = object().Get<platform::SceneTint>();
  Apply();
}

void DayWindow::OnFrame() { Apply(); }

void DayWindow::Apply() {
  const bool day = isDay();
  if (platform::Renderer* r = pane.get()) r->material.mainTexture = day ? dayPicture : nightPicture;
  if (platform::Light* l = light.get()) {
    l->color = day ? dayLight : nightLight;
    // A negative intensity is raised to 0.
    l->intensity = std::max(day ? dayIntensity : nightIntensity, 0.0f);
  }
  const glm::vec3 color = day ? dayTint : nightTint;
  if (platform::SceneTint* t = tint.get()) t->color = color;
  for (const platform::Ref<platform::SceneTint>& visit : visitTints)
    if (platform::SceneTint* t = visit.get()) t->color = color;
}

void DayWindow::VisitFields(platform::FieldVisitor& v) {
  v.Field("pane", pane);
  v.Field("light", light);
  v.Field("tint", tint);
  v.Field("visitTints", visitTints);
  v.Field("dayFrom", dayFrom);
  v.Field("nightFrom", nightFrom);
  v.Field("dayPicture", dayPicture);
  v.Field("nightPicture", nightPicture);
  v.Field("dayLight", dayLight);
  v.Field("dayIntensity", dayIntensity);
  v.Field("nightLight", nightLight);
  v.Field("nightIntensity", nightIntensity);
  v.Field("dayTint", dayTint);
  v.Field("nightTint", nightTint);
  v.ReadOnly("isDay", [&] { return isDay(); });
}

}  // namespace room

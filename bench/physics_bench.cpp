// Cost of the 3D physics with many copies moved by code: one frame of 500
// trigger spheres flying through each other (the shooter's worst case), of
// copies crowding a plane with and without layers, and one camera ray cast
// among them (a touch).
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "platform/physics/physics3d.h"

namespace {

using namespace platform;

constexpr int kCopies = 500;
constexpr float kHalfField = 6.0f;  // the copies bounce inside a 12 m cube: about one overlap each
constexpr float kFrame = Physics3D::kDefaultFixedStep;  // one physics step per frame

// Flies straight and turns back at the walls of the field; counts the
// trigger events it receives so they are really delivered.
class Mover : public ComponentOf<Mover> {
 public:
  static constexpr std::string_view kTypeName = "Mover";
  void OnSceneStart() override {
    Random& r = engine().random();
    velocity = {r.Range(-3.0f, 3.0f), r.Range(-3.0f, 3.0f), flat ? 0.0f : r.Range(-3.0f, 3.0f)};
  }
  void OnFrame() override {
    glm::vec3 p = transform().position() + velocity * engine().time().frameTime();
    for (int i = 0; i < 3; ++i)
      if (p[i] < -kHalfField || p[i] > kHalfField) velocity[i] = -velocity[i];
    transform().SetPosition(glm::clamp(p, glm::vec3(-kHalfField), glm::vec3(kHalfField)));
  }
  void OnTriggerEnter(const TriggerEvent&) override { ++events; }
  void OnTriggerExit(const TriggerEvent&) override { ++events; }

  glm::vec3 velocity{0.0f};
  bool flat = false;  // stays in its plane (z = 0)
  long events = 0;
};

// `copies` triggers flying in a 12 m cube, or (flat) in a 12 m square
// plane as the shooter's do; `layered`: on a layer that does not meet
// itself, so they meet nothing but what they are meant to.
struct Field {
  explicit Field(int copies = kCopies, bool flat = false, bool layered = false) {
    if (layered) (void)engine.Use<Physics3D>().SetLayersMeet(1, 1, false);
    engine.SetSceneList({{0, "Field", [=](Engine& e) {
                            SceneObject& camera = e.CreateObject("Main Camera");
                            camera.SetTag("MainCamera");
                            camera.transform().SetPosition({0, 0, -20});
                            camera.Add<Camera>();
                            SceneObject& original = e.CreateTemplate("asteroid_01");
                            auto& shape = original.Add<SphereShape>();
                            shape.isTrigger = true;
                            shape.layer = layered ? 1 : 0;
                            original.Add<Mover>().flat = flat;
                            Random& r = e.random();
                            for (int i = 0; i < copies; ++i) {
                              const glm::vec3 at(r.Range(-kHalfField, kHalfField), r.Range(-kHalfField, kHalfField),
                                                 flat ? 0.0f : r.Range(-kHalfField, kHalfField));
                              e.Copy(original, at, glm::quat(1, 0, 0, 0));
                            }
                          }}});
    (void)engine.LoadSceneNow(0);
    for (int i = 0; i < 10; ++i) engine.RunFrame(kFrame);  // past the first enters
  }
  Engine engine;
};

void BM_FrameOf500MovingTriggers(benchmark::State& state) {
  Field field;
  for (auto _ : state) field.engine.RunFrame(kFrame);
  long events = 0;
  for (const auto& o : field.engine.objects())
    if (const Mover* m = o->Get<Mover>()) events += m->events;
  state.counters["events/frame"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameOf500MovingTriggers)->Unit(benchmark::kMicrosecond);

// Copies in one plane, 250 and 1000 of them on one square: meeting each
// other, their pairs grow with the square of their number; on a layer that
// does not meet itself, in proportion to it.
void BM_FrameOfTriggersInAPlane(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)), /*flat=*/true, /*layered=*/state.range(1) != 0);
  for (auto _ : state) field.engine.RunFrame(kFrame);
}
BENCHMARK(BM_FrameOfTriggersInAPlane)
    ->ArgNames({"copies", "layered"})
    ->ArgsProduct({{250, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_CameraRaycastAmong500(benchmark::State& state) {
  Field field;
  Physics3D& physics = field.engine.Use<Physics3D>();
  const Camera& camera = *Camera::Main(field.engine);
  const int w = field.engine.screen().width(), h = field.engine.screen().height();
  long hits = 0, i = 0;
  for (auto _ : state) {
    // Walks a grid of touches over the middle of the screen.
    const glm::vec2 pixel(w * (0.3f + 0.4f * static_cast<float>(i % 17) / 16.0f),
                          h * (0.3f + 0.4f * static_cast<float>(i / 17 % 13) / 12.0f));
    auto hit = physics.RaycastFromCamera(camera, pixel);
    hits += hit.has_value();
    ++i;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit rate"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CameraRaycastAmong500)->Unit(benchmark::kMicrosecond);

}  // namespace

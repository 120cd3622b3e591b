/*
 * Runs the privacy menu and its text panel as one module per engine. OnCreate registers the
 * module, finds both panels and connects the buttons; from then on clicks drive everything. A menu
 * button's name selects a text path, LoadInLanguage fetches that text, and the two panels swap
 * visibility. Closing the text panel swaps them back and resets the view for the next text.
 */
#include "publisher/extra_info_module.h"

#include <optional>

#include "platform/core/scene_object.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"

namespace publisher {

using platform::Ref;
using platform::SceneObject;

namespace {

// Per engine: its live module.
class ModuleSlot : public platform::EngineSystem {
 public:
  explicit ModuleSlot(platform::Engine&) {}
  Ref<ExtraInfoModule> module;
};

void Show(const Ref<SceneObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

}  // namespace

// Uses FindSystem, which accepts a const engine; without a slot, as before the first module is
// created, the result is null.
ExtraInfoModule* ExtraInfoModule::Instance(const platform::Engine& engine) {
  const ModuleSlot* slot = engine.FindSystem<ModuleSlot>();
  return slot ? slot->module.get() : nullptr;
}

std::string_view ExtraInfoModule::TextPathFor(std::string_view buttonName) {
  if (buttonName == kPermissionListButton) return kPermissionListText;
  if (buttonName == kPersonalInfoButton) return kPersonalInfoText;
  if (buttonName == kInfoListButton) return kInfoListText;
  return {};
}

void ExtraInfoModule::OnCreate() {
  ModuleSlot& slot = engine().Use<ModuleSlot>();
  // A second module removes its object and returns before it touches the slot, so the live module
  // stays registered and the duplicate connects no handlers.
  if (slot.module && slot.module.get() != this) {
    engine().Remove(object());
    return;
  }
  slot.module = Ref<ExtraInfoModule>(this);
  engine().KeepOnLoad(object());
  extraInfoPanel_ = Ref<SceneObject>(object().FindChild(kMenuPanel));
  showInfoPanel_ = Ref<SceneObject>(object().FindChild(kTextPanel));
  // Comes after the panel lookup, because the menu buttons are searched for below extraInfoPanel_.
  ConnectHandlers();
}

void ExtraInfoModule::ConnectHandlers() {
  // Each handler holds a Ref and tests it, so a click that arrives after the module is gone does
  // nothing.
  const Ref<ExtraInfoModule> self(this);
  if (SceneObject* menu = extraInfoPanel_.get()) {
    for (std::string_view name : {kPermissionListButton, kPersonalInfoButton, kInfoListButton}) {
      SceneObject* child = menu->FindChild(name);
      platform::Button* button = child ? child->Get<platform::Button>() : nullptr;
      if (!button) continue;
      button->AddClickHandler([self, name = std::string(name)] {
        if (self) self->OpenShowInfoPanel(name);
      });
    }
  }
  if (btnCloseExtraInfoPanel)
    btnCloseExtraInfoPanel->AddClickHandler([self] {
      if (self) self->CloseExtraInfoPanel();
    });
  if (btnCloseShowInfoPanel)
    btnCloseShowInfoPanel->AddClickHandler([self] {
      if (self) self->CloseShowInfoPanel();
    });
}

void ExtraInfoModule::ShowExtraInfoPanel(platform::Engine& engine) {
  if (ExtraInfoModule* live = Instance(engine)) live->ShowExtraInfoPanel();
}

void ExtraInfoModule::ShowExtraInfoPanel() { Show(extraInfoPanel_, true); }

void ExtraInfoModule::CloseExtraInfoPanel() { Show(extraInfoPanel_, false); }

// The text in the player's language: the resource `path` + "." + the
// language's code ("隐私政策清单文本/权限清单.en"), else `path` itself, which
// holds the game's own Chinese text.
std::optional<std::string> ExtraInfoModule::LoadInLanguage(std::string_view path) const {
  const std::string& code = engine().Use<platform::Language>().code();
  if (code != platform::Language::kDefault)
    if (std::optional<std::string> text = engine().texts().Load(std::string(path) + "." + code)) return text;
  return engine().texts().Load(path);
}

void ExtraInfoModule::OpenShowInfoPanel(const std::string& buttonName) {
  const std::string_view path = TextPathFor(buttonName);
  // An empty path is how TextPathFor reports an unknown name; the panels are still swapped below.
  if (path.empty()) {
    engine().log().Debug("未找到文本");
  } else if (const std::optional<std::string> text = LoadInLanguage(path); text && txtContent) {
    txtContent->text = *text;
  }
  Show(extraInfoPanel_, false);
  Show(showInfoPanel_, true);
}

void ExtraInfoModule::CloseShowInfoPanel() {
  if (sbContentScrollbar) {
    sbContentScrollbar->SetValue(1.0f);
    sbContentScrollbar->SetSize(1.0f);
  }
  // Emptied so that a later button whose text cannot be loaded opens a blank view instead of
  // showing the previous text under the wrong heading.
  if (txtContent) txtContent->text.clear();
  Show(extraInfoPanel_, true);
  Show(showInfoPanel_, false);
}

void ExtraInfoModule::SetContentString(const std::string& content) {
  if (txtContent) txtContent->text = content;
}

void ExtraInfoModule::VisitFields(platform::FieldVisitor& v) {
  v.Field("btnCloseExtraInfoPanel", btnCloseExtraInfoPanel);
  v.Field("btnCloseShowInfoPanel", btnCloseShowInfoPanel);
  v.Field("txtContent", txtContent);
  v.Field("sbContentScrollbar", sbContentScrollbar);
  v.Field("extraInfoPanel", extraInfoPanel_);
  v.Field("showInfoPanel", showInfoPanel_);
}

}  // namespace publisher

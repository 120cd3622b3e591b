#pragma once
// ExtraInfoModule: the privacy-information panel. A menu of three buttons
// opens one of three texts (the permissions the app uses, the personal
// information it collects, what is shared with third parties) in a text
// panel with a scroll bar; its close button returns to the menu.
//
// Singleton like the ad facade: the first module created in an engine is
// its Instance and is kept across scene loads; a later one removes its whole
// object at creation. Instance reads as none once the module's object is gone.
//
// Scene contract, below the module's own object:
//   ExtraInfoPanel   the menu panel, with the buttons btnPermissionList,
//                    btnPersonalInfo and btnInfoList as its children
//   ShowInfoPanel    the text panel (holding txtContent and sbContentScrollbar)
// Both are found at creation; a missing panel or button is skipped (its
// show and hide do nothing), never an error.
//
// Texts are text resources (engine().texts()) at kPermissionListText,
// kPersonalInfoText and kInfoListText, in the game's Chinese; another
// language's text is the resource of the same path + "." + its code (".en"),
// and a language without one shows the Chinese. A missing text leaves the
// text view as it was.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace platform {
class Button;
class Label;
class ScrollBar;
}  // namespace platform

namespace publisher {

class ExtraInfoModule : public platform::ComponentOf<ExtraInfoModule> {
 public:
  static constexpr std::string_view kTypeName = "ExtraInfoModule";

  static constexpr std::string_view kMenuPanel = "ExtraInfoPanel";
  static constexpr std::string_view kTextPanel = "ShowInfoPanel";
  // The menu buttons, and the text each one opens.
  static constexpr std::string_view kPermissionListButton = "btnPermissionList";
  static constexpr std::string_view kPersonalInfoButton = "btnPersonalInfo";
  static constexpr std::string_view kInfoListButton = "btnInfoList";
  static constexpr std::string_view kPermissionListText = "隐私政策清单文本/权限清单";
  static constexpr std::string_view kPersonalInfoText = "隐私政策清单文本/个人信息收集";
  static constexpr std::string_view kInfoListText = "隐私政策清单文本/第三方共享个人信息清单";

  // The module of `engine`, or null when it has none.
  static ExtraInfoModule* Instance(const platform::Engine& engine);

  // ---- Settings (set in the scene; empty refs are skipped) ----
  platform::Ref<platform::Button> btnCloseExtraInfoPanel;  // closes the menu
  platform::Ref<platform::Button> btnCloseShowInfoPanel;   // text panel back to the menu
  platform::Ref<platform::Label> txtContent;               // the text view
  platform::Ref<platform::ScrollBar> sbContentScrollbar;   // its scroll bar

  // The two panels found at creation (null when missing).
  platform::SceneObject* extraInfoPanel() const { return extraInfoPanel_.get(); }
  platform::SceneObject* showInfoPanel() const { return showInfoPanel_.get(); }

  // The resource path of the text that the menu button `buttonName` opens
  // (exact name), or empty for any other name.
  static std::string_view TextPathFor(std::string_view buttonName);

  // Opens the menu panel of the engine's Instance (a privacy control calls this).
  static void ShowExtraInfoPanel(platform::Engine& engine);
  // Opens this module's menu panel.
  void ShowExtraInfoPanel();
  // Hides the menu panel.
  void CloseExtraInfoPanel();
  // Shows the text of the menu button `buttonName` in the text panel, in
  // place of the menu. Any other name logs "未找到文本" and shows the text
  // panel with whatever text it holds.
  void OpenShowInfoPanel(const std::string& buttonName);
  // Back to the menu: the scroll bar to the top (value 1, size 1), the text emptied.
  void CloseShowInfoPanel();
  // Sets the text view's content.
  void SetContentString(const std::string& content);

  void OnCreate() override;  // singleton check, keep on load, panels, click handlers
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void ConnectHandlers();
  std::optional<std::string> LoadInLanguage(std::string_view path) const;

  platform::Ref<platform::SceneObject> extraInfoPanel_;
  platform::Ref<platform::SceneObject> showInfoPanel_;
};

}  // namespace publisher

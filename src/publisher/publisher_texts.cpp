/*
 * Registers the publisher's translations with the engine's Language. Each entry is keyed by the
 * text exactly as the interface code writes it, so rewording a text there also means changing its
 * key here.
 */
#include "publisher/publisher_texts.h"

#include "platform/ui/language.h"

namespace publisher {

void AddPublisherTexts(platform::Engine& engine) {
  platform::Language& language = engine.Use<platform::Language>();
  language.AddTable("en", {
                              {"宝宝照顾", "Baby Care"},
                              {"开始", "Start"},
                              {"隐私", "Privacy"},
                              {"好的", "Yes"},
                              {"不了", "No"},
                              {"隐私信息", "Privacy information"},
                              {"权限清单", "Permissions"},
                              {"个人信息收集", "Personal information collected"},
                              {"第三方共享个人信息清单", "Shared with third parties"},
                              {"关闭", "Close"},
                              {"返回", "Back"},
                              {"看一段短视频，支持我们继续更新？", "Watch a short video to support us?"},
                          });
  // This text is written in English, unlike those above, so it is the Chinese table that needs an
  // entry.
  language.AddTable("zh", {{"Loading...", "加载中……"}});
}

}  // namespace publisher

/*
 * Adds the "zh" table to the engine's Language. The keys are the English constants themselves, so
 * rewording one in its header changes the key here too, while the Chinese beside it stays as it
 * was.
 */
#include "visit/visit_texts.h"

#include "platform/ui/language.h"
#include "visit/connect.h"
#include "visit/visit_address.h"

namespace visit {

void AddVisitTexts(platform::Engine& engine) {
  // Some rows depend on others: kHintJoinNoHost quotes the caption of kCaptionHost, and the 10
  // minutes are written out in both kHintHostEnded and kCaptionHostingEnds.
  engine.Use<platform::Language>().AddTable(
      "zh", {
                {kHintDisconnected, "对方玩家已断开连接。"},
                {kHintConnecting, "正在连接，请稍候。"},
                {kHintJoinFailed, "无法连接到对方玩家。"},
                {kHintJoinNoHost, "此代码没有房间在主持拜访。请对方再点一次“主持拜访”。"},
                {kHintRoomFull, "这个房间已经有访客了。"},
                {kHintHostEnded, "10分钟内无人加入：已停止主持。"},
                {kHintBadAddress, "这不是代码或地址。"},
                {kHintHostFailed, "此设备现在无法主持拜访。"},
                {kCaptionHost, "主持拜访"},
                {kCaptionConnect, "连接"},
                {kCaptionJoin, "加入拜访"},
                {kCaptionClose, "关闭"},
                {kCaptionBack, "返回"},
                {kCaptionYourCode, "你的代码："},
                {kCaptionWaiting, "正在等待访客…"},
                {kCaptionHostingEnds, "离开房间或10分钟内无人加入时，主持结束。"},
                {kCaptionJoinWhat, "对方设备的代码或地址："},
                {kCaptionLeave, "离开"},
                {kCaptionLeaveQuestion, "离开这次拜访吗?"},
                {kCaptionOk, "确定"},
                {kCaptionCancel, "取消"},
                {kAddressPlaceholder, "例如 0.123"},
            });
}

}  // namespace visit

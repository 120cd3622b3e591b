#include "platform/core/host_bridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(RecordingHostTest, RecordsCallsInOrderWithArgsUntilTaken) {
  RecordingHost host;
  EXPECT_TRUE(host.Call("openSettings", {}).ok());
  EXPECT_TRUE(host.Call("showToast", {"喂奶时间到了", "long"}).ok());
  // Calls looks without emptying, so the TakeCalls below must still find the same two entries.
  EXPECT_THAT(host.Calls(), ElementsAre(HostCall{"openSettings", {}}, HostCall{"showToast", {"喂奶时间到了", "long"}}));

  EXPECT_THAT(host.TakeCalls(),
              ElementsAre(HostCall{"openSettings", {}}, HostCall{"showToast", {"喂奶时间到了", "long"}}));
  EXPECT_THAT(host.Calls(), IsEmpty());
  EXPECT_TRUE(host.Call("vibrate", {"200"}));
  // Just the call made since the last take appears, so taking starts a new record.
  EXPECT_THAT(host.TakeCalls(), ElementsAre(HostCall{"vibrate", {"200"}}));
  EXPECT_THAT(host.TakeCalls(), IsEmpty());
}

TEST(RecordingHostTest, FailedMethodsReturnAnErrorAndAreStillRecorded) {
  RecordingHost host;
  host.FailMethod("requestPermission");
  Status failed = host.Call("requestPermission", {"camera"});
  EXPECT_FALSE(failed.ok());
  EXPECT_THAT(failed.message(), ::testing::HasSubstr("requestPermission"));
  // This name begins with the failing one, so a prefix match in place of an exact match would show
  // up here.
  EXPECT_TRUE(host.Call("requestPermissionLater", {}).ok()) << "only the exact method fails";
  EXPECT_FALSE(host.Call("requestPermission", {}).ok()) << "fails every time, not once";
  EXPECT_THAT(host.TakeCalls(), ElementsAre(HostCall{"requestPermission", {"camera"}},
                                            HostCall{"requestPermissionLater", {}}, HostCall{"requestPermission", {}}));
}

TEST(RecordingHostTest, StaticStringsAreWhatWasSet) {
  RecordingHost host;
  EXPECT_EQ(host.StaticString("channel"), std::nullopt);
  host.SetStaticString("channel", "store");
  // An empty value differs from an absent one: it must read back as an empty string, not as
  // nullopt.
  host.SetStaticString("policyUrl", "");
  EXPECT_EQ(host.StaticString("channel"), "store");
  EXPECT_EQ(host.StaticString("policyUrl"), "") << "an empty field still exists";
  host.SetStaticString("channel", "beta");
  EXPECT_EQ(host.StaticString("channel"), "beta");
  host.ClearStaticString("channel");
  // Clearing a name that was never set has no effect on the others, as policyUrl shows below.
  host.ClearStaticString("never-set");
  EXPECT_EQ(host.StaticString("channel"), std::nullopt);
  EXPECT_EQ(host.StaticString("policyUrl"), "");
}

TEST(NullHostTest, EveryCallFailsAndNoFieldExists) {
  NullHost host;
  // Calling through the base type tests what code that knows only HostBridge gets.
  HostBridge& bridge = host;
  Status status = bridge.Call("openSettings", {"x"});
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.message(), "no host application");
  EXPECT_EQ(bridge.StaticString("channel"), std::nullopt);
}

}  // namespace
}  // namespace platform

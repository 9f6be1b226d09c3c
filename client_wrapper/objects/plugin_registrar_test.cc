/*
 * Tests registrars as plugins use them, on a running engine. RegistrarFor takes the engine's
 * registrar for a plugin name and looks its object up in the process-wide manager, so repeated
 * calls with one name reach the same object. The plugin tests follow ownership, from AddPlugin to
 * destruction by ClearPlugins or by engine shutdown. The texture tests follow an id from
 * registration through frames to unregistering, which completes later, through the message loop.
 */
#include "client_wrapper/objects/plugin_registrar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "client_wrapper/objects/plugin_registrar_manager.h"
#include "client_wrapper/objects/plugin_registrar_windows.h"
#include "client_wrapper/objects/testing/engine_test_support.h"

namespace flutter {
namespace testing {
namespace {

using ::testing::ElementsAre;

// Counts its destruction and, like a real plugin, clears its channel on the way out, which needs
// the registrar's messenger to still exist.
class ChannelPlugin : public Plugin {
 public:
  ChannelPlugin(BinaryMessenger* messenger, int* destroyed)
      : messenger_(messenger), destroyed_(destroyed) {
    // The handler captures nothing, so it does not depend on the plugin's lifetime.
    messenger_->SetMessageHandler("plugin.channel", [](const uint8_t*, size_t, BinaryReply reply) {
      const Bytes answer = ToBytes("plugin");
      reply(answer.data(), answer.size());
    });
  }
  ~ChannelPlugin() override {
    messenger_->SetMessageHandler("plugin.channel", nullptr);
    ++*destroyed_;
  }

 private:
  // Borrowed from the registrar that owns this plugin, which keeps it until its plugins are
  // destroyed.
  BinaryMessenger* messenger_;
  // Points at a local of the test, so the plugin has to be destroyed before the test returns; the
  // tests do that with ClearPlugins or Shutdown.
  int* destroyed_;
};

class PluginRegistrarTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(engine_.controller().GetView(), nullptr); }

  PluginRegistrarWindows* RegistrarFor(const std::string& plugin_name) {
    return PluginRegistrarManager::GetInstance().GetRegistrar(
        engine_.controller().GetEngine()->GetPluginRegistrar(plugin_name));
  }

  // Shutting this engine down also destroys the registrar objects that the manager made for it.
  RunningEngine engine_;
};

TEST_F(PluginRegistrarTest, ManagerKeepsOneObjectPerEngineRegistrar) {
  PluginRegistrarWindows* first = RegistrarFor("SamePlugin");
  PluginRegistrarWindows* again = RegistrarFor("SamePlugin");
  PluginRegistrarWindows* other = RegistrarFor("OtherPlugin");
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_NE(first->GetMessenger(), nullptr);
  EXPECT_NE(first->GetTextureRegistrar(), nullptr);
  ASSERT_NE(first->GetView(), nullptr);
  // The registrar wraps the view in an object of its own, so the windows are compared and not the
  // view pointers.
  EXPECT_EQ(first->GetView()->GetHWND(), engine_.controller().GetView()->GetHWND());
}

TEST_F(PluginRegistrarTest, PluginServesChannelsAndDiesWithEngine) {
  int destroyed = 0;
  PluginRegistrarWindows* registrar = RegistrarFor("ChannelPlugin");
  registrar->AddPlugin(std::make_unique<ChannelPlugin>(registrar->GetMessenger(), &destroyed));
  // A second request for the same registrar must not disturb the plugin or its destruction
  // handler.
  ASSERT_EQ(RegistrarFor("ChannelPlugin"), registrar);

  engine_.RelayFromModule("plugin.channel", ToBytes("?"));
  ASSERT_TRUE(engine_.WaitForRelayedReplies(1));
  EXPECT_THAT(engine_.relayed_replies(), ElementsAre(ToBytes("plugin")));
  EXPECT_EQ(destroyed, 0);

  // The engine destroys its registrar, the manager's handler then destroys the registrar object,
  // and that destroys the plugin.
  engine_.Shutdown();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(PluginRegistrarTest, ClearPluginsDestroysThemAtOnce) {
  int destroyed = 0;
  PluginRegistrarWindows* registrar = RegistrarFor("ClearedPlugin");
  registrar->AddPlugin(std::make_unique<ChannelPlugin>(registrar->GetMessenger(), &destroyed));
  registrar->ClearPlugins();
  EXPECT_EQ(destroyed, 1);
  engine_.Shutdown();
  // Still 1: the plugin left the set when it was cleared, so the shutdown finds nothing to destroy
  // a second time.
  EXPECT_EQ(destroyed, 1);
}

class TextureRegistrarTest : public PluginRegistrarTest {
 protected:
  TextureRegistrar& textures() { return *RegistrarFor("TexturePlugin")->GetTextureRegistrar(); }
};

TEST_F(TextureRegistrarTest, NoTextureIsRefusedWithOneLine) {
  ::testing::internal::CaptureStderr();
  // Ids of registered textures are above 0, so -1 cannot be mistaken for one.
  EXPECT_EQ(textures().RegisterTexture(nullptr), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Attempting to register unknown texture variant.\n");
}

TEST_F(TextureRegistrarTest, PixelBufferTextureLifecycle) {
  static const uint8_t kPixel[4] = {1, 2, 3, 4};
  // One pixel of four bytes. Both objects are static, because the callback returns a pointer that
  // is read after it has returned.
  static const FlutterDesktopPixelBuffer kBuffer = {kPixel, 1, 1, nullptr, nullptr};
  // Atomic because the engine may ask for pixels on its render thread while this thread polls the
  // count.
  std::atomic<int> copies{0};
  TextureVariant texture(PixelBufferTexture([&copies](size_t, size_t) {
    ++copies;
    return &kBuffer;
  }));

  const int64_t id = textures().RegisterTexture(&texture);
  ASSERT_GT(id, 0);
  EXPECT_TRUE(textures().MarkTextureFrameAvailable(id));
  // Marking a frame available is not waited on alone; a redraw is requested too, and then the copy
  // callback must run.
  engine_.controller().ForceRedraw();
  EXPECT_TRUE(PumpMessagesUntil([&] { return copies.load() > 0; }));

  bool unregistered = false;
  textures().UnregisterTexture(id, [&] { unregistered = true; });
  // The texture is a local that the engine has only by pointer, so the test waits for the
  // completion before it can go out of scope.
  ASSERT_TRUE(PumpMessagesUntil([&] { return unregistered; }));
  // An unregistered id is refused, which shows that the earlier true result depended on the
  // registration.
  EXPECT_FALSE(textures().MarkTextureFrameAvailable(id));
}

TEST_F(TextureRegistrarTest, GpuSurfaceTextureGetsItsOwnId) {
  // Both callbacks return no content: this test is about ids, not drawing.
  TextureVariant pixels(PixelBufferTexture([](size_t, size_t) { return nullptr; }));
  TextureVariant surface(GpuSurfaceTexture(kFlutterDesktopGpuSurfaceTypeDxgiSharedHandle,
                                           [](size_t, size_t) { return nullptr; }));
  const int64_t pixels_id = textures().RegisterTexture(&pixels);
  const int64_t surface_id = textures().RegisterTexture(&surface);
  EXPECT_GT(surface_id, 0);
  EXPECT_NE(surface_id, pixels_id);
  EXPECT_TRUE(textures().MarkTextureFrameAvailable(surface_id));
  EXPECT_TRUE(textures().UnregisterTexture(surface_id));
  EXPECT_TRUE(textures().UnregisterTexture(pixels_id));
  // Lets the unregistering finish before the id is tried again.
  PumpMessagesFor(std::chrono::milliseconds(20));
  EXPECT_FALSE(textures().MarkTextureFrameAvailable(surface_id));
}

TEST_F(TextureRegistrarTest, UnregisterUnknownIdStillCompletes) {
  // The result is true even for an id that was never registered, so it does not tell whether a
  // texture existed.
  EXPECT_TRUE(textures().UnregisterTexture(987654));
  bool completed = false;
  textures().UnregisterTexture(987655, [&] { completed = true; });
  EXPECT_TRUE(PumpMessagesUntil([&] { return completed; }));
}

TEST_F(TextureRegistrarTest, PendingUnregisterCompletesAtShutdown) {
  TextureVariant texture(PixelBufferTexture([](size_t, size_t) { return nullptr; }));
  const int64_t id = textures().RegisterTexture(&texture);
  // A counter rather than a flag, so that a completion run twice would be noticed.
  int completed = 0;
  textures().UnregisterTexture(id, [&] { ++completed; });
  // Shuts down without pumping first, so the completion may still be pending and must not be lost
  // with the engine.
  engine_.Shutdown();
  PumpMessagesFor(std::chrono::milliseconds(20));
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace testing
}  // namespace flutter

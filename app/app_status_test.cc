/*
 * Checks the status text by feeding AppStatus encoded replies and comparing the lines it gives,
 * then checks WrapText on its own. A helper encodes replies written as text, so the real decoding
 * path runs. The cases build up state over several calls, so the order of the replies within a
 * test matters.
 */
#include "app/app_status.h"

#include <gtest/gtest.h>
#include <tavrolin_app_module.h>

#include <string>
#include <vector>

#include "codec_text/message_text.h"

namespace sample_app {
namespace {

using Lines = std::vector<std::string>;

// One app record without its envelope: the tests add one pair of brackets for a reply with a
// single record and two for a reply with a list.
constexpr char kResponse[] =
    "CoreInitializeResponse{name: \"__FIRAPP_DEFAULT\", options: CoreFirebaseOptions{api_key: "
    "\"k\", app_id: \"a\", messaging_sender_id: \"\", project_id: \"p\"}}";

// Feeds `status` the reply written in the codec tool's text form.
void AddReply(AppStatus* status, const std::string& text) {
  std::vector<uint8_t> bytes;
  std::string error;
  // A fatal assertion returns from this helper only; the calling test is marked failed but goes
  // on.
  ASSERT_TRUE(codec_text::MessageFromText(text, &bytes, &error)) << error;
  status->AddReply("channel", bytes.data(), bytes.size());
}

TEST(AppStatusTest, ShowsTheAppsOfTheLatestReplyThatListsThem) {
  AppStatus status;
  EXPECT_EQ(status.Lines(), (Lines{"Tavrolin sample application", "", "Firebase apps: 0"}));
  // A success envelope around an empty list, which sets the apps to none.
  AddReply(&status, "[[]]");
  AddReply(&status, std::string("[") + kResponse + "]");
  // Results that hold no app records leave the apps as they were.
  AddReply(&status, "[int32(1)]");
  AddReply(&status, "[[int32(1)]]");
  // Not a list and therefore no envelope: it reads as kUnreadable and is ignored.
  AddReply(&status, "int32(7)");
  EXPECT_EQ(status.Lines(), (Lines{"Tavrolin sample application", "", "Firebase apps: 1",
                                   "App __FIRAPP_DEFAULT, project p"}));
  AddReply(&status, std::string("[[") + kResponse + ", " + kResponse + "]]");
  // Equal records are not merged: title, blank line, count and two app lines make five.
  EXPECT_EQ(status.Lines().size(), 5u);
  EXPECT_EQ(status.Background(), AppStatus::kAppsBackground);
}

TEST(AppStatusTest, ShowsEveryErrorInsteadOfTheApps) {
  AppStatus status;
  AddReply(&status, std::string("[[") + kResponse + "]]");
  // Three elements form an error envelope; the third, the details, is not part of the status text.
  AddReply(&status, "[\"invalid-options\", \"Firebase app \\\"x\\\" was not created.\", null]");
  // Size 0 is settled before the pointer is read, so null will do here.
  status.AddReply("nobody", nullptr, 0);
  status.AddError("bad-argument", "--send needs a channel and a value");
  EXPECT_EQ(status.Lines(), (Lines{"Tavrolin sample application", "",
                                   "Error invalid-options: Firebase app \"x\" was not created.",
                                   "Error no-reply: nothing handles nobody",
                                   "Error bad-argument: --send needs a channel and a value"}));
  EXPECT_EQ(status.Background(), AppStatus::kErrorBackground);
}

TEST(AppStatusTest, LongMessagesAreWrappedAndTooManyLinesCut) {
  AppStatus status;
  status.AddError("long", std::string(150, 'x'));
  Lines lines = status.Lines();
  // The indent takes 4 of the 100 bytes and leaves 96. The first line breaks at the space after
  // "Error long:", then the 150 letters split into 96 and 54.
  const size_t room = AppStatus::kLineWidth - 4;
  EXPECT_EQ(lines, (Lines{"Tavrolin sample application", "", "Error long:",
                          "    " + std::string(room, 'x'), "    " + std::string(150 - room, 'x')}));

  // For a limit of M there are now 2 title lines, 3 from the long error and M short ones, M + 5 in
  // all. M - 1 of them stay, so 6 are cut.
  for (int i = 0; i < TAVROLIN_APP_FRAME_MAX_LINES; ++i) status.AddError("e", "m");
  lines = status.Lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(TAVROLIN_APP_FRAME_MAX_LINES));
  EXPECT_EQ(lines.back(), "... 6 more lines");
}

TEST(WrapTextTest, BreaksAtSpacesElseBetweenUtf8Sequences) {
  const struct {
    std::string text;
    size_t width;
    Lines expected;
  } cases[] = {
      {"", 10, {""}},
      {"fits", 4, {"fits"}},
      {"one two three", 7, {"one two", "> three"}},
      {"one two three", 8, {"one two", "> three"}},
      {"abcdefghij", 4, {"abcd", "> ef", "> gh", "> ij"}},
      // "é" is two bytes: a break never falls between them.
      {"ab\xc3\xa9"
       "cd",
       3,
       {"ab", "> \xc3\xa9", "> c", "> d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrapText(c.text, c.width, "> "), c.expected);
  }
}

}  // namespace
}  // namespace sample_app

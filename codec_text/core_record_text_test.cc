/*
 * Checks the Firebase core record forms through MessageText and MessageFromText, in both
 * directions. The expected bytes are spelled out by hand, so the tests pin the record tags and the
 * field layout on the wire, not only that the two functions agree with each other.
 */
#include "codec_text/core_record_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec_text/message_text.h"

namespace codec_text {
namespace {

// Options with four empty required strings; a response "a" holding them (30 bytes in all).
const std::vector<uint8_t> kEmptyOptions = {
    0x81, 0x0c, 0x0e, 0x07, 0x00, 0x07, 0x00, 0x07, 0x00, 0x07, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Builds a record whose list has four items: the name, the nested options, a null and an empty
// map.
std::vector<uint8_t> ResponseA() {
  // 0x82 is the record's tag, 0x0c starts a list and 0x04 is its length; the string "a" follows as
  // type 0x07, length 1.
  std::vector<uint8_t> bytes = {0x82, 0x0c, 0x04, 0x07, 0x01, 'a'};
  bytes.insert(bytes.end(), kEmptyOptions.begin(), kEmptyOptions.end());
  // Null stands for the absent collection flag and 0x0d 0x00 is a map without entries, so the size
  // is 6 + 21 + 3 = 30.
  bytes.insert(bytes.end(), {0x00, 0x0d, 0x00});
  return bytes;
}

// The ten trailing nulls of kEmptyOptions leave no trace here, while the four required strings
// print even when empty.
constexpr char kEmptyOptionsText[] =
    "CoreFirebaseOptions{api_key: \"\", app_id: \"\", messaging_sender_id: \"\", project_id: \"\"}";

TEST(CoreRecordTextTest, RecordsPrintByNameAndReadBackToTheSameBytes) {
  const std::pair<std::vector<uint8_t>, std::string> cases[] = {
      {kEmptyOptions, kEmptyOptionsText},
      {ResponseA(),
       std::string("CoreInitializeResponse{name: \"a\", options: ") + kEmptyOptionsText + "}"},
  };
  for (const auto& [bytes, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(MessageText(bytes.data(), bytes.size()), text);
    std::vector<uint8_t> encoded;
    std::string error;
    ASSERT_TRUE(MessageFromText(text, &encoded, &error)) << error;
    EXPECT_EQ(encoded, bytes);
  }
}

// A flag that is false still prints, because presence is what counts and not the value; likewise
// the map inside plugin_constants may itself be empty.
TEST(CoreRecordTextTest, OptionalFieldsPrintWhenPresent) {
  const std::string text =
      "[\"x\", CoreFirebaseOptions{api_key: \"k\", app_id: \"a\", messaging_sender_id: \"s\", "
      "project_id: \"p\", database_url: \"https://d\", tracking_id: \"t\"}, "
      "CoreInitializeResponse{name: \"n\", options: " +
      std::string(kEmptyOptionsText) +
      ", is_automatic_data_collection_enabled: false, plugin_constants: {\"c\": {}}}]";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(MessageFromText(text, &bytes, &error)) << error;
  EXPECT_EQ(MessageText(bytes.data(), bytes.size()), text);
}

TEST(CoreRecordTextTest, MalformedRecordsAreReportedNotThrown) {
  // Tag 129 followed by a string instead of a list.
  const std::vector<uint8_t> bytes = {0x81, 0x07, 0x01, 'x'};
  EXPECT_EQ(MessageText(bytes.data(), bytes.size()), "not decodable: 81 07 01 78");
  EXPECT_EQ(MessageText(nullptr, 0), "empty");

  std::vector<uint8_t> encoded;
  std::string error;
  EXPECT_FALSE(MessageFromText("CoreFirebaseOptions{api_key: \"k\"}", &encoded, &error));
  // The offset is 0, where the record's name starts, although the missing field shows only later
  // in the text.
  EXPECT_EQ(error, "at offset 0: missing field 'app_id' of CoreFirebaseOptions");
}

}  // namespace
}  // namespace codec_text

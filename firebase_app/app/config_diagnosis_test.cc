#include "firebase_app/app/config_diagnosis.h"

#include <gtest/gtest.h>

#include <string>

#include "base/testing/temp_folder.h"
#include "firebase_app/app/config_file.h"
#include "firebase_app/testing/log_recorder.h"

namespace firebase {
namespace {

// What reading a configuration file of `content` gives as the reason it is not valid.
std::string InvalidReasonOfFile(const std::string& content) {
  tavrolin::TempFolder folder;
  const std::string path = folder.File("google-services.json");
  EXPECT_TRUE(tavrolin::WriteTextFile(path, content));
  AppOptions options;
  std::string reason;
  EXPECT_EQ(LoadConfigFile(path.c_str(), &options, &reason), ConfigFileStatus::kInvalid);
  return reason;
}

TEST(ConfigDiagnosisTest, NamesWhyATextIsNotValidInWordsAUserCanActOn) {
  const struct {
    const char* name;
    std::string content;
    const char* reason;
  } cases[] = {
      {"UTF-16 with its byte order mark", std::string("\xFF\xFE{\0}\0", 6),
       "UTF-16 text, not UTF-8: save the file as UTF-8"},
      {"big-endian UTF-16", std::string("\xFE\xFF\0{\0}", 6),
       "UTF-16 text, not UTF-8: save the file as UTF-8"},
      {"UTF-16 without a byte order mark", std::string("{\0}\0", 4),
       "not UTF-8 text: it holds NUL bytes, as UTF-16 text does; save the file as UTF-8"},
      {"Latin-1", "{\n  \"project_info\": {\"project_id\": \"caf\xe9\"}}",
       "not UTF-8 text (line 2, column 38): save the file as UTF-8"},
      {"cut inside a character", "{\"project_info\": {}} \xe2\x82",
       "not UTF-8 text (line 1, column 22): save the file as UTF-8"},
      {"empty", "", "empty: it holds no JSON object"},
      {"blank", " \r\n\t", "empty: it holds no JSON object"},
      {"not JSON", "not json", "not JSON: line 1, column 3: cannot parse value starting with: not"},
      {"unfinished", "{\"project_info\": {}",
       "not JSON: line 1, column 19: expecting: , instead got: end of file"},
      {"a list at the top", "[1, 2]", "the top level is a list, where an object is needed"},
      {"a number for a table", "{\"project_info\": 5}",
       "the value of project_info is a number, where an object is needed"},
      {"a number for a string", "{\"project_info\": {\"project_id\": 5}}",
       "the value of project_info.project_id is a number, where a string is needed"},
      {"true for a string", "{\"configuration_version\": true}",
       "the value of configuration_version is true or false, where a string is needed"},
      {"an object for a list", "{\"client\": {\"api_key\": []}}",
       "the value of client is an object, where a list of objects is needed"},
      {"a string in a list of tables", "{\"client\": [{}, \"x\"]}",
       "the value of client[1] is a string, where an object is needed"},
      {"nested deeper", "{\"client\": [{\"api_key\": [{\"current_key\": [\"k\"]}]}]}",
       "the value of client[0].api_key[0].current_key is a list, where a string is needed"},
      {"a string for a number",
       "{\"client\": [{\"oauth_client\": [{\"client_type\": \"three\"}]}]}",
       "the value of client[0].oauth_client[0].client_type is a string, where a whole number is "
       "needed"},
      {"unknown keys hold anything; the layout's keys are checked",
       "{\"unknown\": 5, \"project_info\": {\"other\": [1], \"firebase_url\": {}}}",
       "the value of project_info.firebase_url is an object, where a string is needed"},
      {"a value the layout's kind cannot hold",
       "{\"client\": [{\"oauth_client\": [{\"client_type\": 99999999999}]}]}",
       "not valid for the configuration file layout: line 1, column 59: invalid number: "
       "\"99999999999\", constant does not fit [-2147483648; 2147483647]"},
  };
  LogRecorder log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InvalidReasonOfFile(c.content), c.reason);
  }
}

// ParseConfig reads up to the NUL that ends its text, and says why too.
TEST(ConfigDiagnosisTest, ParseConfigSaysWhyItsTextIsNotValid) {
  LogRecorder log;
  AppOptions options;
  std::string reason;
  EXPECT_EQ(ParseConfig("{\"project_info\": []}", &options, &reason), ConfigFileStatus::kInvalid);
  EXPECT_EQ(reason, "the value of project_info is a list, where an object is needed");
  reason.clear();
  EXPECT_EQ(ParseConfig("{\"project_info\": {}}", &options, &reason),
            ConfigFileStatus::kNoUsableClient);
  EXPECT_EQ(reason, "");
}

}  // namespace
}  // namespace firebase

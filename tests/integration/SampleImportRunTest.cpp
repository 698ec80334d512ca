// The sample delivery: its generator, and a whole import of it through the
// hostsim program.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include <zip.h>

#include "ProcessRun.hpp"

namespace {

const std::string kSample = std::string(TOLVANE_SOURCE_DIR) + "/samples/Sentrum.zip";

// Entry names with their contents.
std::map<std::string, std::string> Entries(const std::string& path)
{
  std::map<std::string, std::string> entries;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr)
    return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
    std::string bytes(st.size, '\0');
    if (zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0)) {
      zip_fread(file, bytes.data(), bytes.size());
      zip_fclose(file);
    }
    entries[st.name] = bytes;
  }
  zip_close(archive);
  return entries;
}

TEST(SampleDeliveryTool, WritesTheSameArchiveAtEveryRunAndWhatIsCommitted)
{
  TempFolder folder;
  const std::string first = folder / "first.zip", second = folder / "second.zip";
  ASSERT_EQ(RunProcess({SAMPLE_TOOL, first, "Sentrum"}).exitCode, 0);
  ASSERT_EQ(RunProcess({SAMPLE_TOOL, second, "Sentrum"}, {"TZ=Asia/Tokyo"}).exitCode, 0);
  EXPECT_EQ(ReadWholeFile(first), ReadWholeFile(second));

  // Compared by contents: another zlib may pack the same files differently.
  const std::map<std::string, std::string> written = Entries(first);
  EXPECT_EQ(written.size(), 15u);
  EXPECT_TRUE(written == Entries(kSample)) << "samples/Sentrum.zip is older than its generator";
}

}  // namespace

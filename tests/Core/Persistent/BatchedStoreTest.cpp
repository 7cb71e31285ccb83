// The batched file back end: a change is read back at once, a row saved with the
// text it has is not written, the changes of one frame reach the disk as one batch (seen through a plain file back end on the
// same folder, which reads only the disk), and failures of the disk come back
// with the next change.

#include "Core/Json/JsonService.h"
#include "Core/Persistent/StoreData/BatchedFileStoreDataService.h"
#include "Core/Persistent/StoreData/FileStoreDataService.h"
#include "support/RuntimeFixture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace BatchedStoreModels {
struct Row {
    std::optional<std::string> entityId;
    std::int32_t value = 0;
};
BOOST_DESCRIBE_STRUCT(Row, (), (entityId, value))
}  // namespace BatchedStoreModels

namespace {

namespace fs = std::filesystem;
using namespace Palquin::Core::Persistent::StoreData;
using BatchedStoreModels::Row;
using Palquin::Core::Json::JsonService;
using Palquin::Platform::Storage::DataFolder;

class BatchedStoreTest : public Palquin::Testing::RuntimeFixture {
protected:
    Palquin::Testing::ScratchFolder scratch{"palquin-batched"};
    JsonService json;
    DataFolder data{scratch.path / "data"};
    FileStoreDataService disk{json, data};  // what is on the disk

    static std::vector<std::string> Ids(IStoreDataService& store) {
        std::vector<std::string> ids;
        for (const auto& row : store.LoadAll<Row>("Row").value) ids.push_back(row.entityId.value_or("<none>"));
        return ids;
    }
    static std::optional<std::int32_t> Value(IStoreDataService& store, const std::string& id) {
        auto row = store.Load<Row>("Row", id);
        EXPECT_TRUE(row.ok()) << row.error;
        return row.value ? std::optional(row.value->value) : std::nullopt;
    }
};

TEST_F(BatchedStoreTest, AFramesChangesAreReadAtOnceAndReachTheDiskAsOneBatch) {
    ASSERT_TRUE(disk.Save("Row", "c", Row{"c", 3}));
    ASSERT_TRUE(disk.Save("Row", "d", Row{"d", 4}));
    BatchedFileStoreDataService store(json, data);
    ASSERT_TRUE(store.Save("Row", "a", Row{"a", 1}));
    ASSERT_TRUE(store.Save("Row", "b", Row{"b", 2}));
    ASSERT_TRUE(store.Save("Row", "b", Row{"b", 22}));  // the later change of a row wins
    ASSERT_TRUE(store.Delete("Row", "c"));
    ASSERT_TRUE(store.Save("Row", "d", Row{"d", 44}));

    // Read back in the same frame; nothing is on the disk yet.
    EXPECT_EQ(Ids(store), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(Value(store, "b"), 22);
    EXPECT_EQ(Value(store, "c"), std::nullopt);
    EXPECT_EQ(Value(store, "d"), 44);
    EXPECT_EQ(store.committedBatches(), 0u);
    EXPECT_EQ(Ids(disk), (std::vector<std::string>{"c", "d"}));

    RunFrame();
    EXPECT_EQ(store.committedBatches(), 1u) << "one frame, one batch";
    store.Flush();
    EXPECT_EQ(Ids(disk), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(Value(disk, "b"), 22);
    EXPECT_EQ(Value(disk, "d"), 44);
    // Once on the disk, the rows are read from there, as they were written.
    EXPECT_EQ(Ids(store), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(Value(store, "a"), 1);

    // The same text again is no change: nothing is written, also for a row read from the disk.
    ASSERT_TRUE(store.Save("Row", "a", Row{"a", 1}));
    ASSERT_TRUE(store.Save("Row", "d", Row{"d", 44}));
    RunFrames(3);
    EXPECT_EQ(store.committedBatches(), 1u) << "frames without a change hand over nothing";
}

// A row written ahead (WrittenRow, on any thread) saves as Save would: read back at once,
// on the disk after the frame, and the same text again (from Save or ahead) is no change.
TEST_F(BatchedStoreTest, ARowWrittenAheadSavesAsSaveWould) {
    BatchedFileStoreDataService store(json, data);
    auto ahead = store.WrittenRow("Row", Row{"a", 7});
    ASSERT_TRUE(ahead.ok()) << ahead.error;
    ASSERT_TRUE(ahead->text);
    EXPECT_EQ(*ahead->text, json.Serialize(Row{"a", 7}));
    EXPECT_EQ(ahead->fingerprint, IStoreDataService::Fingerprint(*ahead->text));
    ASSERT_TRUE(store.SaveText("Row", "a", *ahead));
    EXPECT_EQ(Value(store, "a"), 7);
    RunFrame();
    store.Flush();
    EXPECT_EQ(Value(disk, "a"), 7);

    const auto batches = store.committedBatches();
    ASSERT_TRUE(store.SaveText("Row", "a", *store.WrittenRow("Row", Row{"a", 7})));
    ASSERT_TRUE(store.Save("Row", "a", Row{"a", 7}));
    RunFrames(2);
    EXPECT_EQ(store.committedBatches(), batches) << "the same text is not written again";

    EXPECT_FALSE(store.SaveText("Row", "b", RowText{})) << "a row without its text";
    EXPECT_EQ(Value(store, "b"), std::nullopt);
}

TEST_F(BatchedStoreTest, ClosingTheStoreLeavesEveryChangeOnTheDisk) {
    {
        BatchedFileStoreDataService store(json, data);
        for (int i = 0; i < 50; ++i) {
            const std::string id = "r" + std::to_string(i);
            ASSERT_TRUE(store.Save("Row", id, Row{id, i}));
        }
        ASSERT_TRUE(store.Delete("Row", "r7"));
    }
    EXPECT_EQ(Ids(disk).size(), 49u);
    EXPECT_EQ(Value(disk, "r49"), 49);
    EXPECT_EQ(Value(disk, "r7"), std::nullopt);
}

TEST_F(BatchedStoreTest, ADiskFailureIsReportedByTheNextChange) {
    BatchedFileStoreDataService store(json, data);
    // The folder is taken away and a plain file put in its place: no row can be written.
    fs::remove_all(scratch.path / "data" / "Entities");
    { std::ofstream(scratch.path / "data" / "Entities") << "x"; }
    ASSERT_TRUE(store.Save("Row", "a", Row{"a", 1}));
    store.Flush();
    auto next = store.Save("Row", "b", Row{"b", 2});
    EXPECT_FALSE(next.ok());
    EXPECT_NE(next.error.find("An earlier write did not reach the disk"), std::string::npos) << next.error;
}

}  // namespace

// The entity back ends under a writer killed with SIGKILL at random moments: after
// each kill the stores open, every row whose write completed before the kill is
// there and whole, and no half-written row is ever read. For the batched back end a
// write is complete once its batch is on the disk (Flush).

#include "Core/Json/JsonService.h"
#include "Core/Persistent/StoreData/BatchedFileStoreDataService.h"
#include "Core/Persistent/StoreData/FileStoreDataService.h"
#include "Core/Persistent/StoreData/PreferenceStoreDataService.h"
#include "Platform/Storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace StoreCrashModels {
struct Slot {
    std::optional<std::string> entityId;
    std::int64_t sequence = 0;
    std::string payload;  // a function of the sequence, so a torn or mixed row shows
};
BOOST_DESCRIBE_STRUCT(Slot, (), (entityId, sequence, payload))
}  // namespace StoreCrashModels

namespace {

using namespace Palquin::Core::Persistent::StoreData;
using Palquin::Core::Json::JsonService;
using Palquin::Platform::Storage::DataFolder;
using Palquin::Platform::Storage::KillChildAfter;
using Palquin::Platform::Storage::PreferenceStore;
using Palquin::Platform::Storage::Report;
using Palquin::Platform::Storage::TempFolderTest;
using StoreCrashModels::Slot;

constexpr int kSlots = 7;
constexpr int kRounds = 200;

std::string SlotId(std::int64_t sequence) { return "slot-" + std::to_string(sequence % kSlots); }

// Up to 48 KiB, so a write takes long enough to be cut in the middle.
std::string Payload(std::int64_t sequence) {
    std::size_t size = static_cast<std::size_t>((sequence * 7919) % (48 * 1024));
    std::string out(size, 'x');
    for (std::size_t i = 0; i < size; i += 61) out[i] = static_cast<char>('a' + (sequence + i) % 26);
    return out + "#" + std::to_string(sequence);
}

// A killed process loses nothing the kernel already holds, so the rounds run in
// memory when they can: the disk's flushes would only make them slow.
class StoreCrashTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        std::error_code ec;
        if (!std::filesystem::is_directory("/dev/shm", ec)) return;
        auto memory = std::filesystem::path("/dev/shm") / folder.filename();
        if (!std::filesystem::create_directories(memory, ec)) return;
        std::filesystem::remove_all(folder, ec);
        folder = memory;
    }
};

TEST_F(StoreCrashTest, EveryCompletedWriteSurvivesAKillAndNoTornRowIsRead) {
    const JsonService json;
    const auto prefsFile = folder / "prefs.db";
    const auto dataRoot = folder / "data";
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> steps(1, 4);

    std::int64_t next = 1;  // the sequence the next child starts with
    std::map<std::string, std::int64_t> completed;  // slot -> sequence of its last completed write
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::int64_t start = next;
        int reported = KillChildAfter(steps(random), [&](int reportFd) {
            PreferenceStore prefs(prefsFile);
            DataFolder data(dataRoot);
            PreferenceStoreDataService preference(json, prefs);
            FileStoreDataService file(json, data);
            BatchedFileStoreDataService batched(json, data);
            for (std::int64_t sequence = start;; ++sequence) {
                Slot slot{SlotId(sequence), sequence, Payload(sequence)};
                if (!file.Save("Slot", *slot.entityId, slot) || !preference.Save("Slot", *slot.entityId, slot) ||
                    !batched.Save("BatchedSlot", *slot.entityId, slot))
                    ::_exit(3);
                batched.Flush();
                Report(reportFd);
            }
        });
        ASSERT_GE(reported, 1) << "the child failed before its first write";
        const std::int64_t lastCompleted = start + reported - 1;
        for (std::int64_t s = start; s <= lastCompleted; ++s) completed[SlotId(s)] = s;
        // The write in progress at the kill may have reached the disk or not.
        const std::int64_t inFlight = lastCompleted + 1;

        PreferenceStore prefs(prefsFile);
        ASSERT_TRUE(prefs.isOpen()) << prefs.openError();
        DataFolder data(dataRoot);
        PreferenceStoreDataService preference(json, prefs);
        FileStoreDataService file(json, data);
        BatchedFileStoreDataService batched(json, data);
        const struct {
            const char* name;
            IStoreDataService* store;
            const char* entityName;
        } stores[] = {{"file store", &file, "Slot"},
                      {"preference store", &preference, "Slot"},
                      {"batched file store", &batched, "BatchedSlot"}};
        for (const auto& [storeName, store, entityName] : stores) {
            SCOPED_TRACE(storeName);
            auto rows = store->LoadAll<Slot>(entityName);
            ASSERT_TRUE(rows.ok()) << "a row could not be read: " << rows.error;
            std::map<std::string, std::int64_t> seen;
            for (const auto& row : rows.value) {
                ASSERT_TRUE(row.entityId);
                EXPECT_EQ(row.payload, Payload(row.sequence)) << "row " << *row.entityId << " is not whole";
                EXPECT_EQ(*row.entityId, SlotId(row.sequence));
                seen[*row.entityId] = row.sequence;
            }
            for (const auto& [id, sequence] : completed) {
                ASSERT_TRUE(seen.count(id)) << id << " is lost";
                bool inFlightLanded = seen[id] == inFlight && SlotId(inFlight) == id;
                EXPECT_TRUE(seen[id] == sequence || inFlightLanded)
                    << id << " holds " << seen[id] << ", its last completed write was " << sequence;
            }
        }
        if (HasFatalFailure() || HasFailure()) return;
        next = lastCompleted + 1;
    }
}

}  // namespace

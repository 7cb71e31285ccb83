// The stored-entity readers of both back ends: whatever text a row (or the
// preference store's id index) holds on the device, reading every entity type the
// app keeps gives the entity, a failure, or the default; never a crash. Rows are
// put where the data-access configuration keeps that type, then read through the
// back end the repository uses (without the repository's log line per failure).
// First byte: the entity type and whether the text is a row or the id index.

#include "Domain/Account/TempEmailRegistrationCredential.h"
#include "Domain/Account/TempMobileRegistrationCredential.h"
#include "Domain/Ads/WatchedAds.h"
#include "Domain/Client/TempLoginCredential.h"
#include "Domain/Games/Game.h"
#include "Domain/Games/GameChatClearDate.h"
#include "Domain/GroupGames/GroupGameAnswerCache.h"
#include "Domain/Levels/LevelDescriptorsCache.h"
#include "Domain/OAuthTokens.h"
#include "Domain/OneTimeRuns/OneTimeRun.h"
#include "Domain/PendingRequests/PendingRequest.h"
#include "Domain/Reviews/ReviewStatus.h"
#include "Domain/Settings/GeneralSettings.h"
#include "Domain/Shops/ShopCache.h"
#include "Domain/Tutorials/TutorialCache.h"
#include "FuzzInput.h"
#include "Services/DeviceStorage.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace Palquin;
using namespace Palquin::Core::Persistent::StoreData;
namespace fs = std::filesystem;

constexpr std::string_view kId = "0f8fad5b-d9cb-469f-a165-70867728950e";

struct World {
    fs::path root;
    std::unique_ptr<Testing::DeviceStorage> storage;

    World() {
        // In memory when possible: the writes only stage the input.
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        root = base / ("palquin-fuzz-entities-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        storage = std::make_unique<Testing::DeviceStorage>(root);
        std::atexit([] { fs::remove_all(Instance().root); });
    }
    static World& Instance() {
        static World world;
        return world;
    }
};

// Puts `text` where the type's back end keeps the row (or, with `index`, the
// preference store's id list), then reads through the back end.
template <class T>
void Read(World& world, std::string_view text, bool index) {
    const auto& config = world.storage->config.GetConfig<T>();
    auto& store = config.storeDataService;
    const auto& name = config.entityName;
    std::string id(kId);
    if (&store == &world.storage->file) {
        std::ofstream(world.root / "data" / "Entities" / (name + "-" + id + ".json"), std::ios::binary | std::ios::trunc)
            << text;
    } else {
        auto key = index ? name + ".entitiyList" : PreferenceStoreDataService::RowKey(name, id);
        if (!index) (void)world.storage->preference.entitiyList().Add(name, id);
        if (!world.storage->prefs.SetString(key, text)) std::abort();
    }
    (void)store.template Load<T>(name, id, T{});
    auto all = store.template LoadAll<T>(name);
    // A row that was read can be written back and read again.
    for (const auto& row : all.value) {
        if (!store.Save(name, id, row)) std::abort();
        if (!store.template Load<T>(name, id).ok()) std::abort();
    }
    // Each input starts from empty stores.
    (void)world.storage->prefs.DeleteAll();
    std::error_code ec;
    fs::remove(world.root / "data" / "Entities" / (name + "-" + id + ".json"), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = World::Instance();
    Fuzz::Input input{data, size};
    auto pick = input.TakeByte();
    bool index = (pick & 0x80) != 0;
    auto text = input.Rest();
    switch (pick % 15) {
        case 0: Read<Domain::Games::Game>(world, text, index); break;
        case 1: Read<Domain::PendingRequests::PendingRequest>(world, text, index); break;
        case 2: Read<Domain::GroupGameAnswerCache>(world, text, index); break;
        case 3: Read<Domain::OAuthTokens>(world, text, index); break;
        case 4: Read<Domain::Shops::ShopCache>(world, text, index); break;
        case 5: Read<Domain::Levels::LevelDescriptorsCache>(world, text, index); break;
        case 6: Read<Domain::Reviews::ReviewStatus>(world, text, index); break;
        case 7: Read<Domain::Settings::GeneralSettings>(world, text, index); break;
        case 8: Read<Domain::Games::GameChatClearDate>(world, text, index); break;
        case 9: Read<Domain::OneTimeRuns::OneTimeRun>(world, text, index); break;
        case 10: Read<Domain::Ads::WatchedAds>(world, text, index); break;
        case 11: Read<Domain::Tutorials::TutorialCache>(world, text, index); break;
        case 12: Read<Domain::Client::TempLoginCredential>(world, text, index); break;
        case 13: Read<Domain::Account::TempEmailRegistrationCredential>(world, text, index); break;
        default: Read<Domain::Account::TempMobileRegistrationCredential>(world, text, index); break;
    }
    return 0;
}

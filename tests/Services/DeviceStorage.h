#pragma once

// The device's real storage in a folder: the preference store, the data folder
// and the repository over both back ends. A new one on the same folder is the
// storage of a restarted app.

#include "Core/Json/JsonService.h"
#include "Core/Persistent/StoreData/BatchedFileStoreDataService.h"
#include "Core/Persistent/StoreData/FileStoreDataService.h"
#include "Core/Persistent/StoreData/PreferenceStoreDataService.h"
#include "DataAccess/Repository.h"

#include <filesystem>

namespace Palquin::Testing {

struct DeviceStorage {
    Core::Json::JsonService json;
    Platform::Storage::PreferenceStore prefs;
    Platform::Storage::DataFolder data;
    Core::Persistent::StoreData::PreferenceStoreDataService preference{json, prefs};
    Core::Persistent::StoreData::FileStoreDataService file{json, data};
    Core::Persistent::StoreData::BatchedFileStoreDataService batched{json, data};
    DataAccess::DataAccessConfiguration config{{&preference, &file, &batched}};
    DataAccess::Repository repository{config};
    explicit DeviceStorage(const std::filesystem::path& root) : prefs(root / "prefs.db"), data(root / "data") {}
};

}  // namespace Palquin::Testing

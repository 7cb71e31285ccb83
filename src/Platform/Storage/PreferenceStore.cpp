#include "Platform/Storage/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cerrno>
#include <cstring>

namespace Palquin::Platform::Storage {

namespace {

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql, std::string& error) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) error = sqlite3_errmsg(db);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(Statement&& other) noexcept {
        std::swap(stmt_, other.stmt_);
        return *this;
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets the statement whatever way the call ends, so it never holds a read lock.
struct Use {
    explicit Use(sqlite3_stmt* s) : stmt(s) {}
    ~Use() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    sqlite3_stmt* stmt;
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

struct PreferenceStore::Impl {
    sqlite3* db = nullptr;
    Statement get, has, set, remove, clear;

    ~Impl() {
        get = {};
        has = {};
        set = {};
        remove = {};
        clear = {};
        sqlite3_close_v2(db);
    }

    std::string Error() const { return db ? sqlite3_errmsg(db) : "The preference store is not open"; }
};

PreferenceStore::PreferenceStore(std::filesystem::path file) : impl_(std::make_unique<Impl>()), file_(std::move(file)) {
    // Create the file ourselves so it is owner-only from its first byte; SQLite gives
    // its journal files the same mode.
    int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        openError_ = "Could not open the preference store \"" + file_.string() + "\": " + std::strerror(errno);
        return;
    }
    ::fchmod(fd, 0600);
    ::close(fd);

    if (sqlite3_open_v2(file_.c_str(), &impl_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        openError_ = "Could not open the preference store \"" + file_.string() + "\": " + impl_->Error();
        return;
    }
    sqlite3_busy_timeout(impl_->db, 2000);
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;";
    char* message = nullptr;
    if (sqlite3_exec(impl_->db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
        openError_ = "The preference store \"" + file_.string() + "\" cannot be used: " +
                     (message ? message : impl_->Error());
        sqlite3_free(message);
        return;
    }
    std::string error;
    impl_->get = Statement(impl_->db, "SELECT value FROM preferences WHERE key = ?1", error);
    impl_->has = Statement(impl_->db, "SELECT 1 FROM preferences WHERE key = ?1", error);
    impl_->set = Statement(impl_->db,
                           "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           error);
    impl_->remove = Statement(impl_->db, "DELETE FROM preferences WHERE key = ?1", error);
    impl_->clear = Statement(impl_->db, "DELETE FROM preferences", error);
    if (!error.empty()) openError_ = "The preference store \"" + file_.string() + "\" cannot be used: " + error;
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::isOpen() const { return openError_.empty(); }

bool PreferenceStore::HasKey(std::string_view key) const {
    if (!isOpen()) {
        lastError_ = openError_;
        return false;
    }
    Use use(impl_->has.get());
    BindText(use.stmt, 1, key);
    int rc = sqlite3_step(use.stmt);
    lastError_ = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? "" : impl_->Error();
    return rc == SQLITE_ROW;
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    if (!isOpen()) {
        lastError_ = openError_;
        return std::nullopt;
    }
    Use use(impl_->get.get());
    BindText(use.stmt, 1, key);
    int rc = sqlite3_step(use.stmt);
    if (rc != SQLITE_ROW) {
        lastError_ = rc == SQLITE_DONE ? "" : impl_->Error();
        return std::nullopt;
    }
    lastError_.clear();
    const void* data = sqlite3_column_blob(use.stmt, 0);
    int size = sqlite3_column_bytes(use.stmt, 0);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = GetString(key);
    return value ? *value : std::string(defaultValue);
}

StorageStatus PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!isOpen()) return StorageStatus::Fail(openError_);
    Use use(impl_->set.get());
    BindText(use.stmt, 1, key);
    // Bound as bytes, so any value (NUL included) comes back unchanged.
    sqlite3_bind_blob(use.stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(use.stmt) != SQLITE_DONE)
        return StorageStatus::Fail("Could not store \"" + std::string(key) + "\": " + impl_->Error());
    return StorageStatus::Ok();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto text = GetString(key);
    if (!text) return defaultValue;
    int value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    return (ec == std::errc() && end == text->data() + text->size()) ? value : defaultValue;
}

StorageStatus PreferenceStore::SetInt(std::string_view key, int value) { return SetString(key, std::to_string(value)); }

StorageStatus PreferenceStore::DeleteKey(std::string_view key) {
    if (!isOpen()) return StorageStatus::Fail(openError_);
    Use use(impl_->remove.get());
    BindText(use.stmt, 1, key);
    if (sqlite3_step(use.stmt) != SQLITE_DONE)
        return StorageStatus::Fail("Could not delete \"" + std::string(key) + "\": " + impl_->Error());
    return StorageStatus::Ok();
}

StorageStatus PreferenceStore::DeleteAll() {
    if (!isOpen()) return StorageStatus::Fail(openError_);
    Use use(impl_->clear.get());
    if (sqlite3_step(use.stmt) != SQLITE_DONE) return StorageStatus::Fail("Could not clear the store: " + impl_->Error());
    return StorageStatus::Ok();
}

}  // namespace Palquin::Platform::Storage

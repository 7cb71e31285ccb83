#pragma once

// The system's share sheet: a text, with files (a poster picture) of a given
// MIME type, offered to the apps the player chooses from. Headless: each
// opened sheet is recorded, and a test plays the player's choice; the result
// reaches the caller in the next frame, as the system reports it.
//
//   ShareRequest request;
//   request.SetText(invitation).AddFile(posterPath, "image/jpg");
//   sheet.Share(std::move(request), [](ShareResult result, const std::string& target) { ... });
//   sheet.Finish(ShareResult::Shared, "org.telegram.messenger");   // a test answers
//
// A sheet is refused (false, an error logged, nothing opened) when it has no
// text and no file, or names a file that does not exist. A sheet opened while
// another is still open replaces it; the earlier one is reported NotShared.
// A caller that may be gone by then captures a Weak handle. Main thread only;
// the runtime must outlive the sheet.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/DeferredCalls.h"

namespace Palquin::Platform::Share {

enum class ShareResult { Unknown = 0, Shared = 1, NotShared = 2 };

struct ShareFile {
    std::string path;
    std::string mimeType;
};

struct ShareRequest {
    std::string text;
    std::string subject;
    std::string title;
    std::vector<ShareFile> files;

    ShareRequest& SetText(std::string value) {
        text = std::move(value);
        return *this;
    }
    ShareRequest& SetSubject(std::string value) {
        subject = std::move(value);
        return *this;
    }
    ShareRequest& SetTitle(std::string value) {
        title = std::move(value);
        return *this;
    }
    ShareRequest& AddFile(std::string path, std::string mimeType) {
        files.push_back({std::move(path), std::move(mimeType)});
        return *this;
    }
};

class ShareSheet {
public:
    using Callback = std::function<void(ShareResult result, const std::string& target)>;

    explicit ShareSheet(Engine::Runtime& runtime) : calls_(runtime) {}

    bool Share(ShareRequest request, Callback onClosed = {});
    bool isOpen() const { return open_.has_value(); }
    // The sheet now open, if any.
    const ShareRequest* current() const { return open_ ? &open_->request : nullptr; }
    // Every sheet opened, oldest first.
    const std::vector<ShareRequest>& history() const { return history_; }

    // Test driver: the player picks `target` (Shared) or dismisses the sheet.
    void Finish(ShareResult result, std::string target = {});

private:
    struct Open {
        ShareRequest request;
        Callback onClosed;
    };
    void Close(ShareResult result, std::string target);

    Engine::DeferredCalls calls_;
    std::optional<Open> open_;
    std::vector<ShareRequest> history_;
};

}  // namespace Palquin::Platform::Share

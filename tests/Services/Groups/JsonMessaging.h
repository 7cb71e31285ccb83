#pragma once

#include "Core/Json/IJsonService.h"
#include "Services/IMessagingService.h"

#include <optional>
#include <string>
#include <string_view>

namespace Palquin::Testing {

// The envelope as the JSON service writes and reads it, for decoding tests
// without an account; it has no stickers.
class JsonMessaging final : public Services::IMessagingService {
public:
    explicit JsonMessaging(const Core::Json::IJsonService& json) : json_(json) {}
    std::string Encode(const Services::Models::Messaging::MessageModel& message) const override {
        return json_.Serialize(message);
    }
    Services::Models::Messaging::MessageModel Decode(std::string_view message) const override {
        return json_.Deserialize<Services::Models::Messaging::MessageModel>(message).value_or(
            Services::Models::Messaging::MessageModel{});
    }
    const std::optional<StickerPacks>& stickerPacks() const override { return packs_; }
    const std::optional<Stickers>& stickers() const override { return stickers_; }
    const std::optional<Services::Models::Messaging::StickerDescriptor>& unsupportedSticker() const override {
        return unsupported_;
    }
    Services::Models::Messaging::MessageModel CreateStickerModel(std::int32_t) const override { return {}; }
    Services::Models::Messaging::MessageModel CreateTextModel(const std::optional<std::string>&) const override {
        return {};
    }
    std::string EncodeSticker(std::int32_t) const override { return {}; }
    std::string EncodeText(const std::optional<std::string>&) const override { return {}; }
    StickerPacks GetAvailableStickerPacks() const override { return {}; }
    Platform::UI::SpritePtr GetPackIcon(std::int32_t) const override { return nullptr; }
    Services::Models::Messaging::StickerDescriptor GetSticker(std::int32_t) const override { return {}; }
    std::int32_t GetStickerFromMessage(const Services::Models::Messaging::MessageModel&) const override { return 0; }
    std::optional<std::string> GetTextFromMessage(const Services::Models::Messaging::MessageModel&) const override {
        return std::nullopt;
    }
    void LoadStickers() override {}

private:
    const Core::Json::IJsonService& json_;
    std::optional<StickerPacks> packs_;
    std::optional<Stickers> stickers_;
    std::optional<Services::Models::Messaging::StickerDescriptor> unsupported_;
};

}  // namespace Palquin::Testing

#pragma once

// The chat envelope and sticker catalogue (see IMessagingService.h). One shared
// instance; the references are owned by the composition root (the sticker table
// is a ready instance). The shop service is held for the contract and not used.
// Main thread only.

#include "Core/Json/IJsonService.h"
#include "Services/IAccountService.h"
#include "Services/IMessagingService.h"
#include "Services/IShopService.h"

namespace Palquin::Services {

class MessagingService final : public IMessagingService {
public:
    MessagingService(const Core::Json::IJsonService& jsonService, IShopService& shopService,
                     IAccountService& accountService, const Models::Messaging::StickerDatabase& stickerDatabase)
        : _jsonService(jsonService),
          shopService_(shopService),
          _accountService(accountService),
          stickerDatabase_(stickerDatabase) {}

    const std::optional<StickerPacks>& stickerPacks() const override { return stickerPacks_; }
    const std::optional<Stickers>& stickers() const override { return stickers_; }
    const std::optional<Models::Messaging::StickerDescriptor>& unsupportedSticker() const override {
        return unsupportedSticker_;
    }

    Models::Messaging::MessageModel CreateStickerModel(std::int32_t id) const override;
    Models::Messaging::MessageModel CreateTextModel(const std::optional<std::string>& text) const override;
    Models::Messaging::MessageModel Decode(std::string_view rawData) const override;
    std::string Encode(const Models::Messaging::MessageModel& message) const override;
    std::string EncodeSticker(std::int32_t id) const override;
    std::string EncodeText(const std::optional<std::string>& text) const override;
    StickerPacks GetAvailableStickerPacks() const override;
    Platform::UI::SpritePtr GetPackIcon(std::int32_t packId) const override;
    Models::Messaging::StickerDescriptor GetSticker(std::int32_t id) const override;
    std::int32_t GetStickerFromMessage(const Models::Messaging::MessageModel& model) const override;
    std::optional<std::string> GetTextFromMessage(const Models::Messaging::MessageModel& model) const override;
    void LoadStickers() override;

private:
    bool IsUnlockedByDefault(std::int32_t packId) const;

    const Core::Json::IJsonService& _jsonService;
    [[maybe_unused]] IShopService& shopService_;
    IAccountService& _accountService;
    const Models::Messaging::StickerDatabase& stickerDatabase_;
    std::optional<StickerPacks> stickerPacks_;
    std::optional<Stickers> stickers_;
    std::optional<Models::Messaging::StickerDescriptor> unsupportedSticker_;
};

}  // namespace Palquin::Services

#pragma once

// The one chat envelope of the game (private match chats and group chats alike)
// and the sticker catalogue: pictures by sticker id and the packs the player
// may use.
//
//   std::string sent = messaging.EncodeText(typed);                 // to AccountService.SendMessage
//   MessageModel m = messaging.Decode(received);                    // throws Core::Json::JsonError
//   if (m.type == MessageType::Sticker) Show(messaging.GetSticker(messaging.GetStickerFromMessage(m)));
//
// The catalogue is empty until LoadStickers; an unknown sticker id is answered
// with the placeholder. Main thread only.

#include "Platform/UI/Sprite.h"
#include "Services/Models/Messaging/MessageModel.h"
#include "Services/Models/Messaging/StickerDatabase.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services {

class IMessagingService {
public:
    using Stickers = std::map<std::int32_t, Models::Messaging::StickerDescriptor>;
    // Packs in ascending pack id, each pack's stickers in ascending id.
    using StickerPacks = std::map<std::int32_t, std::vector<Models::Messaging::StickerDescriptor>>;

    virtual ~IMessagingService() = default;

    // None until LoadStickers; `stickers` holds the placeholder under its id, `stickerPacks` does not.
    virtual const std::optional<StickerPacks>& stickerPacks() const = 0;
    virtual const std::optional<Stickers>& stickers() const = 0;
    virtual const std::optional<Models::Messaging::StickerDescriptor>& unsupportedSticker() const = 0;

    virtual Models::Messaging::MessageModel CreateStickerModel(std::int32_t id) const = 0;
    // Characters outside the basic plane (emoji among them) are taken out of the text.
    virtual Models::Messaging::MessageModel CreateTextModel(const std::optional<std::string>& text) const = 0;
    // Throws Core::Json::JsonError for text that is not an envelope; an empty text
    // (or null) is an empty text message.
    virtual Models::Messaging::MessageModel Decode(std::string_view rawData) const = 0;
    virtual std::string Encode(const Models::Messaging::MessageModel& message) const = 0;
    virtual std::string EncodeSticker(std::int32_t id) const = 0;
    virtual std::string EncodeText(const std::optional<std::string>& text) const = 0;
    // The packs unlocked by default and those the account holds.
    virtual StickerPacks GetAvailableStickerPacks() const = 0;
    // The picture of the pack's first sticker; null for a pack the catalogue lacks.
    virtual Platform::UI::SpritePtr GetPackIcon(std::int32_t packId) const = 0;
    // The placeholder for an id the catalogue lacks.
    virtual Models::Messaging::StickerDescriptor GetSticker(std::int32_t id) const = 0;
    // Throw std::invalid_argument when the envelope is of the other kind (branch on `type` first).
    virtual std::int32_t GetStickerFromMessage(const Models::Messaging::MessageModel& model) const = 0;
    virtual std::optional<std::string> GetTextFromMessage(const Models::Messaging::MessageModel& model) const = 0;
    // Builds the catalogue from the sticker table, anew at each call.
    virtual void LoadStickers() = 0;
};

}  // namespace Palquin::Services

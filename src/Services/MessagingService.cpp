#include "Services/MessagingService.h"

#include "Core/Utils/StringUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Palquin::Services {

using namespace Models::Messaging;

MessageModel MessagingService::CreateStickerModel(std::int32_t id) const {
    return MessageModel{MessageType::Sticker, _jsonService.Serialize(StickerModel{id})};
}

MessageModel MessagingService::CreateTextModel(const std::optional<std::string>& text) const {
    return MessageModel{MessageType::Text,
                        _jsonService.Serialize(TextModel{Core::Utils::StringUtils::StripSurrogatePairs(text)})};
}

MessageModel MessagingService::Decode(std::string_view rawData) const {
    // An empty text (or null) is an empty text message rather than a failure.
    return _jsonService.Deserialize<MessageModel>(rawData).value_or(MessageModel{});
}

std::string MessagingService::Encode(const MessageModel& message) const { return _jsonService.Serialize(message); }

std::string MessagingService::EncodeSticker(std::int32_t id) const { return Encode(CreateStickerModel(id)); }

std::string MessagingService::EncodeText(const std::optional<std::string>& text) const {
    return Encode(CreateTextModel(text));
}

std::int32_t MessagingService::GetStickerFromMessage(const MessageModel& model) const {
    if (model.type != MessageType::Sticker) throw std::invalid_argument("");
    std::optional<StickerModel> sticker = _jsonService.Deserialize<StickerModel>(model.value.value_or(""));
    if (!sticker) throw std::invalid_argument("");
    return sticker->id;
}

std::optional<std::string> MessagingService::GetTextFromMessage(const MessageModel& model) const {
    if (model.type != MessageType::Text) throw std::invalid_argument("");
    std::optional<TextModel> text = _jsonService.Deserialize<TextModel>(model.value.value_or(""));
    return text ? text->text : std::nullopt;
}

void MessagingService::LoadStickers() {
    // 1. Every picture of every pack, in table order; empty slots still count.
    std::vector<StickerDescriptor> loaded;
    if (stickerDatabase_.packs) {
        for (const StickerPackDescriptor& pack : *stickerDatabase_.packs) {
            if (!pack.stickers) continue;
            for (std::size_t i = 0; i < pack.stickers->size(); ++i) {
                const Platform::UI::SpritePtr& sprite = (*pack.stickers)[i];
                if (!sprite) continue;
                loaded.push_back({pack.packId * 1000 + static_cast<std::int32_t>(i), pack.packId, sprite});
            }
        }
    }
    // 2. By id; a later sticker of the same id wins.
    Stickers stickers;
    for (const StickerDescriptor& s : loaded) stickers.insert_or_assign(s.id, s);
    // 3. By pack, packs of the same id merged, each in ascending id.
    std::vector<StickerDescriptor> ordered = loaded;
    std::stable_sort(ordered.begin(), ordered.end(), [](const StickerDescriptor& a, const StickerDescriptor& b) {
        return a.packId != b.packId ? a.packId < b.packId : a.id < b.id;
    });
    StickerPacks packs;
    for (const StickerDescriptor& s : ordered) packs[s.packId].push_back(s);
    // 4. The placeholder.
    StickerDescriptor placeholder{UnsupportedStickerId, UnsupportedStickerPackId, stickerDatabase_.unsupportedSticker};
    if (!placeholder.sprite && !loaded.empty()) placeholder.sprite = loaded.front().sprite;
    stickers.insert_or_assign(UnsupportedStickerId, placeholder);

    stickers_ = std::move(stickers);
    stickerPacks_ = std::move(packs);
    unsupportedSticker_ = placeholder;
}

StickerDescriptor MessagingService::GetSticker(std::int32_t id) const {
    if (stickers_) {
        auto it = stickers_->find(id);
        if (it != stickers_->end()) return it->second;
    }
    return unsupportedSticker_.value_or(StickerDescriptor{UnsupportedStickerId, UnsupportedStickerPackId, nullptr});
}

Platform::UI::SpritePtr MessagingService::GetPackIcon(std::int32_t packId) const {
    if (!stickerPacks_) return nullptr;
    auto it = stickerPacks_->find(packId);
    if (it == stickerPacks_->end() || it->second.empty()) return nullptr;
    return it->second.front().sprite;
}

bool MessagingService::IsUnlockedByDefault(std::int32_t packId) const {
    if (!stickerDatabase_.packs) return false;
    for (const StickerPackDescriptor& pack : *stickerDatabase_.packs)
        if (pack.packId == packId) return pack.unlockedByDefault;
    return false;
}

IMessagingService::StickerPacks MessagingService::GetAvailableStickerPacks() const {
    StickerPacks available;
    if (!stickerPacks_) return available;
    // Read at each call, so a pack bought later is offered at once.
    const Models::Startup::AccountDetailsServiceModel* account = _accountService.data();
    for (const auto& [packId, stickers] : *stickerPacks_) {
        if (packId == UnsupportedStickerPackId) continue;
        bool owned = account && std::find(account->stickerPacks.begin(), account->stickerPacks.end(), packId) !=
                                    account->stickerPacks.end();
        if (owned || IsUnlockedByDefault(packId)) available.emplace(packId, stickers);
    }
    return available;
}

}  // namespace Palquin::Services

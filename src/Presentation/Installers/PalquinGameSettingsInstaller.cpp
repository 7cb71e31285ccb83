/*
 * Registers the build's settings with the container and builds the sticker table a settings object
 * starts with. PackagedStickers runs as a member initialiser, so the table is there before
 * InstallBindings hands it over. The plain settings are bound as this object's own members, while
 * the cipher is made during the call, so cryptographySettings must be filled in beforehand.
 */
#include "Presentation/Installers/PalquinGameSettingsInstaller.h"

#include "Core/Security/CryptographyService.h"
#include "Presentation/Theme/Sprites.h"

#include <memory>

namespace Palquin::Presentation::Installers {

void PalquinGameSettingsInstaller::InstallBindings(Platform::DI::DiContainer& container) {
    container.BindInstance<Services::Infrastructure::AppSettings>(appSettings);
    container.BindInstance<WebApi::Infrastructure::ServerSettings>(serverSettings);
    container.BindInstance<WebApi::PingSettings>(pingSettings);
    container.BindInstance<Services::Models::Messaging::StickerDatabase>(stickerDatabase);
    container.BindInstance<Avatars::UnspecifiedCompetitor>(unspecifiedCompetitor);
    // The cipher is made from the settings here, so no service ever holds the password.
    container.BindInstance<Core::Security::ICryptographyService>(
        std::make_shared<Core::Security::CryptographyService>(cryptographySettings));
}

Services::Models::Messaging::StickerDatabase PalquinGameSettingsInstaller::PackagedStickers() {
    using Services::Models::Messaging::StickerPackDescriptor;
    Services::Models::Messaging::StickerDatabase table;
    // An empty list is put in first, because the loop appends through the arrow and needs a list
    // to be there; each pack gets its empty sticker list for the same reason.
    table.packs.emplace();
    const struct {
        std::int32_t packId;
        bool unlockedByDefault;
        int count;
    } packs[] = {{0, true, 12}, {1, false, 8}, {2, false, 8}};
    std::size_t drawn = 0;  // each sticker its own picture, across the packs
    for (const auto& p : packs) {
        StickerPackDescriptor pack{p.packId, p.unlockedByDefault, std::vector<Platform::UI::SpritePtr>{}};
        // The number in the name restarts with each pack while drawn runs on: pack 0 takes 0 to
        // 11, pack 1 takes 12 to 19 and pack 2 takes 20 to 27, so "Stickers/1/0" is picture 12.
        for (int i = 0; i < p.count; ++i)
            pack.stickers->push_back(Theme::Sprites::Sticker(
                "Stickers/" + std::to_string(p.packId) + "/" + std::to_string(i), drawn++, {256, 256}));
        table.packs->push_back(std::move(pack));
    }
    table.unsupportedSticker = Theme::Sprites::Get("Stickers/Unsupported", {256, 256});
    return table;
}

}  // namespace Palquin::Presentation::Installers

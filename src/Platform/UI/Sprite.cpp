#include "Platform/UI/Sprite.h"

#include <map>

namespace Palquin::Platform::UI {

namespace {
std::map<std::string, SpritePtr, std::less<>>& library() {
    static std::map<std::string, SpritePtr, std::less<>> sprites;
    return sprites;
}
}  // namespace

void SpriteLibrary::Register(SpritePtr sprite) {
    if (!sprite) return;
    library()[sprite->name] = std::move(sprite);
}

SpritePtr SpriteLibrary::Load(std::string_view path) {
    auto& l = library();
    auto it = l.find(path);
    return it == l.end() ? nullptr : it->second;
}

bool SpriteLibrary::Contains(std::string_view path) { return library().find(path) != library().end(); }

void SpriteLibrary::Clear() { library().clear(); }

}  // namespace Palquin::Platform::UI

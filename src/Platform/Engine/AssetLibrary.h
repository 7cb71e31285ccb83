#pragma once

// The app's packaged assets of one kind (pictures, sound clips, videos) by
// name, as scenes and screens name them. Whoever builds a scene registers the
// assets it ships; a name nobody registered loads as null, as a missing asset
// does. One instance per name, so assets compare by pointer.
//
//   using SpriteLibrary = AssetLibrary<Sprite>;
//   SpriteLibrary::Register(Sprite::Create("coin", {64, 64}));
//   auto coin = SpriteLibrary::Load("coin");
//
// `T` has a `name`; assets are shared and immutable. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Palquin::Platform::Engine {

template <typename T>
class AssetLibrary {
public:
    using Ptr = std::shared_ptr<const T>;

    // Under the asset's name; replaces an earlier one of that name.
    static void Register(Ptr asset) {
        if (!asset) return;
        std::string name = asset->name;
        assets()[std::move(name)] = std::move(asset);
    }
    static Ptr Load(std::string_view name) {
        auto& all = assets();
        auto it = all.find(name);
        return it == all.end() ? nullptr : it->second;
    }
    static bool Contains(std::string_view name) { return assets().find(name) != assets().end(); }
    static void Clear() { assets().clear(); }

private:
    static std::map<std::string, Ptr, std::less<>>& assets() {
        static std::map<std::string, Ptr, std::less<>> all;
        return all;
    }
};

}  // namespace Palquin::Platform::Engine

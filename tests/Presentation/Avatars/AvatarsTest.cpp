#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserAvatarView.h"
#include "Presentation/Avatars/UserInfoView.h"

#include "Platform/UI/Image.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Presentation::Avatars;
using Platform::UI::Sprite;

namespace {

AvatarDescriptor Table() {
    AvatarDescriptor d;
    for (int id : {1000, 1003, 1500})
        d.Avatars.push_back({id, Sprite::Create("part " + std::to_string(id)), AvatarCategory::Sport});
    d.Avatars.push_back({1003, Sprite::Create("second 1003"), AvatarCategory::Place});  // first match wins
    d.NotSupport = Sprite::Create("not supported");
    d.Frames = {{ShopAvatarType::Bought, Sprite::Create("frame bought")},
                {ShopAvatarType::Lock, Sprite::Create("frame lock")}};
    return d;
}

using Ids = std::vector<std::int32_t>;

}  // namespace

TEST(AvatarTextTest, EveryTextGivesItsIdsAndOnePictureWithoutFailing) {
    struct Case {
        std::optional<std::string> text;
        Ids parts;
        std::int32_t shown;
        const char* sprite;
    };
    const Case cases[] = {
        {std::nullopt, {0}, 0, "not supported"},
        {"", {0}, 0, "not supported"},
        {"0", {0}, 0, "not supported"},
        {"1003", {1003}, 1003, "part 1003"},
        {"1003-2010", {1003, 2010}, 1003, "part 1003"},
        {"2010-1003", {2010, 1003}, 1003, "part 1003"},  // the first id in the range, not the first id
        {"500-1500-1600", {500, 1500, 1600}, 1500, "part 1500"},
        {"1600-1500", {1600, 1500}, 1600, "not supported"},  // in the range but not in the table
        {"7", {7}, 1000, "part 1000"},                       // nothing in the range, no 0: the first part
        {"2000", {2000}, 1000, "part 1000"},                 // the range ends before 2000
        {"999-0", {999, 0}, 0, "not supported"},
        // Malformed texts: unreadable pieces are left out.
        {"12-", {12}, 1000, "part 1000"},
        {"-1003", {1003}, 1003, "part 1003"},
        {"1003--2010", {1003, 2010}, 1003, "part 1003"},
        {"x-1500", {1500}, 1500, "part 1500"},
        {"abc", {}, 1000, "part 1000"},
        {"-", {}, 1000, "part 1000"},
        {" 1003", {}, 1000, "part 1000"},
        {"1003x", {}, 1000, "part 1000"},
        {"99999999999-1500", {1500}, 1500, "part 1500"},  // beyond 32 bits
        {"+1003", {}, 1000, "part 1000"},
    };
    AvatarService avatars(Table());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(null)"));
        auto parts = AvatarService::GetAvatarPartIds(c.text);
        EXPECT_EQ(parts, c.parts);
        auto id = AvatarService::PartId(parts, 1000, 2000);
        EXPECT_EQ(id, c.shown);
        ASSERT_NE(avatars.AvatarSprite(id), nullptr);
        EXPECT_EQ(avatars.AvatarSprite(id)->name, c.sprite);
    }
}

TEST(AvatarTextTest, TheTableAnswersTheFirstPictureAndEachFrame) {
    AvatarService avatars(Table());
    EXPECT_EQ(avatars.AvatarSprite(1003)->name, "part 1003");
    EXPECT_EQ(avatars.AvatarSprite(-5)->name, "not supported");
    EXPECT_EQ(avatars.Frame(ShopAvatarType::Lock)->name, "frame lock");
    EXPECT_EQ(avatars.Frame(ShopAvatarType::Set), nullptr);  // a table without that frame
    EXPECT_EQ(AvatarService::PartId({}, 2000, 3000), 2000);

    AvatarService packaged(AvatarDescriptor::Packaged());
    EXPECT_EQ(packaged.AvatarSprite(1049)->name, "Avatars/1049");
    EXPECT_EQ(packaged.AvatarSprite(1050)->name, "Avatars/NotSupport");
    for (auto type : {ShopAvatarType::Set, ShopAvatarType::Bought, ShopAvatarType::SoftCurrency, ShopAvatarType::Lock})
        EXPECT_NE(packaged.Frame(type), nullptr);
}

namespace {

class AvatarViewTest : public Testing::UiFixture {
protected:
    AvatarService avatars{Table()};
};

}  // namespace

TEST_F(AvatarViewTest, TheBuiltPlayerWidgetShowsThePictureOfItsText) {
    auto* object = Testing::UiBuild::Object(canvas, "User", {0, 0}, {600, 140});
    auto* view = UserInfoView::Build(object, UserInfoView::Layout::Row);
    ASSERT_NE(view->avatarView, nullptr);
    view->InjectServices(avatars);
    view->avatarVisibility(false);
    view->Set(7, std::string("Sara"), std::string("2010-1500"), 0.5f, 3, 40);
    EXPECT_EQ(view->avatar(), "2010-1500");
    EXPECT_TRUE(view->avatarViewContainer->activeSelf());
    EXPECT_EQ(view->avatarView->AvatarPartIds, "2010-1500");
    EXPECT_EQ(view->avatarView->parts(), (Ids{2010, 1500}));
    EXPECT_EQ(view->avatarView->Avatar->sprite->name, "part 1500");

    view->avatar(std::nullopt);
    EXPECT_EQ(view->avatarView->Avatar->sprite->name, "not supported");
    view->avatarView->SetAvatar(1003);  // the shop shows one part exactly
    EXPECT_EQ(view->avatarView->Avatar->sprite->name, "part 1003");
}

TEST_F(AvatarViewTest, AViewWithoutTheServiceKeepsTheTextAndChangesNoPicture) {
    auto* object = Testing::UiBuild::Object(canvas, "Avatar");
    auto* image = object->AddComponent<Platform::UI::Image>();
    auto* view = object->AddComponent<UserAvatarView>();
    view->Avatar = image;
    view->Set(std::string("1003"));
    EXPECT_EQ(view->shownId(), 1003);
    EXPECT_EQ(image->sprite, nullptr);
}

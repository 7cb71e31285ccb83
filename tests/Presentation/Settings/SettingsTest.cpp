#include "Presentation/HomePage/Settings/SliderButton.h"
#include "Presentation/Settings/SettingsService.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Slider.h"
#include "Services/DeviceStorage.h"
#include "support/ScratchFolder.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace Palquin;
using Domain::Settings::GeneralSettings;
using Platform::UI::UiDriver;
using Presentation::HomePage::Settings::SliderButton;
using Presentation::Settings::SettingsService;

namespace {

class SettingsServiceTest : public ::testing::Test {
protected:
    Testing::ScratchFolder folder{"palquin-settings"};
    std::unique_ptr<Testing::DeviceStorage> storage = std::make_unique<Testing::DeviceStorage>(folder.path);

    void Restart() {
        storage.reset();
        storage = std::make_unique<Testing::DeviceStorage>(folder.path);
    }
    std::vector<GeneralSettings> Rows() { return *storage->repository.GetAll<GeneralSettings>(); }
};

using Changes = std::vector<std::pair<int, int>>;

}  // namespace

TEST_F(SettingsServiceTest, AFirstStartStoresBothSwitchesOnAtOnce) {
    SettingsService settings(storage->repository);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].musicVolume(), 1);
    EXPECT_EQ(rows[0].soundEffectVolume(), 1);
    EXPECT_EQ(rows[0].entityId, settings.generalSettings().entityId);
}

TEST_F(SettingsServiceTest, ChangesAreRaisedWithOldAndNewAndKeptOnlyWhenSaved) {
    Changes music, effects;
    {
        SettingsService settings(storage->repository);
        auto m = settings.musicVolumeChanged.AddListener([&](int o, int n) { music.emplace_back(o, n); });
        auto e = settings.soundEffectVolumeChanged.AddListener([&](int o, int n) { effects.emplace_back(o, n); });
        settings.generalSettings().set_musicVolume(1);  // unchanged: nothing
        settings.generalSettings().set_musicVolume(0);
        settings.generalSettings().set_soundEffectVolume(0);
        settings.Save();
        settings.generalSettings().set_soundEffectVolume(1);  // never saved
    }
    EXPECT_EQ(music, (Changes{{1, 0}}));
    EXPECT_EQ(effects, (Changes{{1, 0}, {0, 1}}));

    Restart();
    SettingsService settings(storage->repository);
    EXPECT_EQ(settings.generalSettings().musicVolume(), 0);
    EXPECT_EQ(settings.generalSettings().soundEffectVolume(), 0);  // the unsaved change is lost
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(SettingsServiceTest, ClearCacheRestoresTheDefaultsUnderTheSameRowAndKeepsForwarding) {
    SettingsService settings(storage->repository);
    const auto id = settings.generalSettings().entityId;
    Changes early, late;
    auto e = settings.musicVolumeChanged.AddListener([&](int o, int n) { early.emplace_back(o, n); });
    settings.generalSettings().set_musicVolume(0);
    settings.Save();
    early.clear();

    settings.ClearCache();
    EXPECT_TRUE(early.empty()) << "the reset raises no change";
    EXPECT_EQ(settings.generalSettings().musicVolume(), 1);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].entityId, id);
    EXPECT_EQ(rows[0].musicVolume(), 1);

    auto l = settings.musicVolumeChanged.AddListener([&](int o, int n) { late.emplace_back(o, n); });
    settings.generalSettings().set_musicVolume(0);
    EXPECT_EQ(early, (Changes{{1, 0}}));
    EXPECT_EQ(late, (Changes{{1, 0}}));
}

TEST_F(SettingsServiceTest, AnUnreadableRowGivesTheDefaultsAndANewRowThatLaterStartsRead) {
    std::string damagedId;
    {
        SettingsService first(storage->repository);
        damagedId = *first.generalSettings().entityId;
    }
    using Core::Persistent::StoreData::PreferenceStoreDataService;
    ASSERT_TRUE(storage->prefs.SetString(PreferenceStoreDataService::RowKey("GeneralSettings4", damagedId), "{not json").ok());
    Restart();
    {
        SettingsService settings(storage->repository);
        EXPECT_EQ(settings.generalSettings().musicVolume(), 1);
        ASSERT_TRUE(settings.generalSettings().entityId.has_value());
        EXPECT_NE(*settings.generalSettings().entityId, damagedId);
        settings.generalSettings().set_musicVolume(0);
        settings.Save();
    }
    Restart();
    SettingsService again(storage->repository);
    EXPECT_EQ(again.generalSettings().musicVolume(), 0);
}

namespace {

class SliderButtonTest : public Testing::UiFixture {
protected:
    SliderButton* Make() {
        auto* object = Testing::UiBuild::Object(canvas, "Music", {0, 0}, {140, 70});
        return SliderButton::Build(object);
    }
};

}  // namespace

TEST_F(SliderButtonTest, TheTrackAndTheKnobEachFlipItOnceARaise) {
    auto* sw = Make();
    std::vector<bool> seen;
    listening.push_back(sw->onValueChanged.AddListener([&](bool v) { seen.push_back(v); }));
    EXPECT_FALSE(sw->value());
    ASSERT_EQ(ui.Press(sw->knobButton.Get()), UiDriver::PressResult::Pressed);
    EXPECT_TRUE(sw->value());
    ASSERT_EQ(ui.Press(sw->button.Get()), UiDriver::PressResult::Pressed);
    EXPECT_FALSE(sw->value());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    sw->set_value(false);  // unchanged: nothing
    sw->set_value(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(sw->slider()->value(), 1.0f);
}

TEST_F(SliderButtonTest, ASilentSetRaisesNothingAndTheNextToggleRaisesOnce) {
    auto* sw = Make();
    std::vector<bool> seen;
    listening.push_back(sw->onValueChanged.AddListener([&](bool v) { seen.push_back(v); }));
    sw->SetValueSilently(false);  // the current value: nothing changes
    sw->SetValueSilently(true);
    EXPECT_TRUE(sw->value());
    EXPECT_TRUE(seen.empty());
    ASSERT_EQ(ui.Press(sw->knobButton.Get()), UiDriver::PressResult::Pressed);
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    sw->SetValueSilently(false);  // the current value again
    sw->set_value(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(SliderButtonTest, AToggleWithoutSubscribersFailsNowhere) {
    auto* sw = Make();
    ASSERT_EQ(ui.Press(sw->button.Get()), UiDriver::PressResult::Pressed);
    EXPECT_TRUE(sw->value());
    ui.Drag(*sw->slider()->gameObject(), {-200, 0});  // dragging does not move it
    RunFrames(3);
    EXPECT_TRUE(sw->value());
}

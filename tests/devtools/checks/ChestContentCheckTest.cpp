// The content check of the chest panels, as the collections' table addresses it, on a small broken main
// scene written here: the chests' skeletons (or their stand-in), the fields of both panels and of the tile
// template, the chest panel's layouts, and the sounds.
#include "devtools/checks/ContentCheck.h"
#include "engine/core/TypeRegistry.h"
#include "screens/collections/CollectionsTypes.h"
#include "support/TempDir.h"
#include "ui/UiTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The layouts of LevelSpotlist in the fixture: `counts[n]` places in entry n, each naming `place`.
std::string Layouts(const std::vector<int>& counts, const std::string& place) {
    std::string json = "[";
    // The separator goes before each entry but the first, since JSON allows no trailing comma.
    // Counts {1, 2} with place "p" give [{"SpotList": ["p"]}, {"SpotList": ["p", "p"]}].
    for (std::size_t n = 0; n < counts.size(); ++n) {
        json += std::string(n ? ", " : "") + R"({"SpotList": [)";
        for (int k = 0; k < counts[n]; ++k) json += std::string(k ? ", " : "") + "\"" + place + "\"";
        json += "]}";
    }
    return json + "]";
}

// The test collects what the collections address, keeps the chest panels' share, writes content
// that breaks some of it, and compares the complete list of problems. A new requirement of these
// panels therefore shows up here until the content or the expected list follows it.
TEST(ChestContentCheck, TheChestPanelsTheirTileTemplateLayoutsSkeletonsAndSoundsAreChecked) {
    kvx::AddressedContent addressed;
    kvx::AddAddressedByCollections(addressed);
    kvx::ConfiguredIds ids;
    // Two ids give two skeleton paths, chest_7 and chest_8, one for each way a skeleton can be
    // found.
    ids.chestIconIds = {7, 8};
    kvx::AddConfiguredByCollections(addressed, ids);
    // The chest panels' names alone, not those of the store's details.
    const auto chestPanels = [](const auto& entry) {
        // rfind with position 0 is a test for a prefix. "EarnChest" covers both EarnChestPanelView
        // and EarnChestElementView, but not EarnBonusChestPanelView, which needs a prefix of its
        // own.
        for (const char* by : {"EarnChest", "EarnBonusChest", "ChestAnimator.Init"})
            if (entry.by.rfind(by, 0) == 0) return true;
        return false;
    };
    // Entries left in by mistake would be looked up in this small scene and reported as missing.
    // Only fields, sprites and resources are narrowed; the sounds stay as they were added.
    std::erase_if(addressed.fields, [&](const auto& f) { return !chestPanels(f); });
    std::erase_if(addressed.sprites, [&](const auto& f) { return !chestPanels(f); });
    std::erase_if(addressed.resources, [&](const auto& f) { return !chestPanels(f); });

    engine::TempDir content;
    // Every sound the panels play but the tile's drop.
    std::string clips;
    // SFX_card_drop is left out on purpose and must come back as the first expected line. All
    // clips share one file name that the test never writes, and no problem is expected for that.
    for (const char* id : {"SFX_chest_open_normal_single", "SFX_chest_open_normal_multiple",
                           "SFX_chest_open_premium_single", "SFX_chest_open_premium_multiple", "SFX_card_reveal",
                           "SFX_banner_appear", "SFX_bonus_chest_appear"})
        clips += std::string(clips.empty() ? "" : ", ") + R"({"id": ")" + id +
                 R"(", "category": "Sound", "file": "sfx/a.wav", "length": 1})";
    content.Write("audio/AudioCatalogue.json", R"({"clips": [)" + clips + "]}");
    content.Write("scenes/scenes.json", R"({"MainScene": "scenes/Main.json"})");
    // Only TransitionIn is present, so the bonus panel's GlowAnimator, which also needs "Loop", is
    // reported through this skeleton.
    content.Write("Anim/In.json", R"({"animations": [{"name": "TransitionIn", "duration": 1}]})");
    // Chest 8 has a skeleton of its own; chest 7 falls back to the folder's stand-in, which lacks a name.
    const std::string opens = R"({"name": "OpenOne", "duration": 2}, {"name": "OpenMultiple", "duration": 2},
        {"name": "OpenOnePremium", "duration": 2}, {"name": "Loop", "duration": 1, "loop": true})";
    content.Write("Animations/SkeletonData/Chest/chest_8_SkeletonData.json",
                  R"({"animations": [)" + opens + R"(, {"name": "OpenMultiplePremium", "duration": 2}]})");
    content.Write("Animations/SkeletonData/Chest/Generic_SkeletonData.json", R"({"animations": [)" + opens + "]}");
    // All references of the tile point at its one child, Face, which carries an Image, a Text and
    // a HorizontalLayoutGroup and so satisfies fields of different types at once.
    const std::string tile = "MainCanvas/Tile/";
    // Entry n of LevelSpotlist must hold n + 1 places. The counts {1, 2, 3, 3, 5, 6, 7, 8} break
    // this only at entry 3, with 3 instead of 4, and stop one entry short of nine. Chest has a
    // ChestAnimator but no UISkeletonComponent, and both panels name it, so it is reported once
    // for each panel.
    content.Write("scenes/Main.json", R"({"objects": [{"name": "MainCanvas", "children": [
        {"name": "Spot"}, {"name": "Plain"}, {"name": "Elements"}, {"name": "Button", "components": [{"type": "Button"}]},
        {"name": "Chest", "components": [{"type": "ChestAnimator"}]},
        {"name": "Glow", "components": [{"type": "UISkeletonComponent", "skeletonDataPath": "Anim/In", "color": [1, 1, 1, 0]},
                                        {"type": "TransitionAnimator"}]},
        {"name": "BonusChest", "components": [{"type": "UISkeletonComponent", "color": [1, 1, 1, 0]}, {"type": "ChestAnimator"}]},
        {"name": "Banner", "rect": {"sizeDelta": [0, 110]}, "components": [{"type": "Text"}]},
        {"name": "Panel", "components": [{"type": "EarnChestPanelView", "ChestAnimator": "MainCanvas/Chest",
            "LevelSpotlist": )" + Layouts({1, 2, 3, 3, 5, 6, 7, 8}, "MainCanvas/Spot") + R"(,
            "ElementParent": "MainCanvas/Elements", "ElementTemplate": "MainCanvas/Plain"}]},
        {"name": "Tile", "children": [{"name": "Face", "components": [{"type": "Image"}, {"type": "Text"},
                                                                      {"type": "HorizontalLayoutGroup"}]}],
         "components": [{"type": "EarnChestElementView", "CardContainer": ")" + tile + R"(Face",
            "CardFront": ")" + tile + R"(Face", "CardIcon": ")" + tile + R"(Face", "CardFrame": ")" + tile + R"(Face",
            "StarGrid": ")" + tile + R"(Face", "NewContainer": ")" + tile + R"(Face",
            "StarList": [")" + tile + R"(Face", ")" + tile + R"(Face", ")" + tile + R"(Face", ")" + tile + R"(Face"],
            "CurrencyContainer": ")" + tile + R"(Face", "CurrencyIcon": ")" + tile + R"(Face",
            "CurrencyText": ")" + tile + R"(Face"}]},
        {"name": "Bonus", "components": [{"type": "EarnBonusChestPanelView", "BannerRect": "MainCanvas/Banner",
            "BannerText": "MainCanvas/Banner", "GlowAnimator": "MainCanvas/Glow", "ChestAnimator": "MainCanvas/Chest",
            "CollectRewardButton": "MainCanvas/Button"}]}]}]})");
    // Both registrations are needed because the scene mixes general UI components with the
    // collections' own views.
    const auto problems = kvx::CheckContent(content.Path(),
                                            [](engine::TypeRegistry& types) {
                                                kvx::RegisterUiTypes(types);
                                                kvx::RegisterCollectionsTypes(types);
                                            },
                                            addressed)
                              .Problems;
    const std::string chest = "Animations/SkeletonData/Chest/";
    const std::string panel = "scenes/Main.json: MainCanvas/Panel EarnChestPanelView: ";
    const std::string used = " (used by EarnChestPanelView.Init)";
    // The order is part of the test: sounds, then skeletons, then the scene's components as they
    // stand in the scene: Panel, Tile, Bonus. The absent ninth layout gives only the line about
    // the list's length, not a second one about its places.
    const std::vector<std::string> expected{
        "audio id \"SFX_card_drop\" (played by EarnChestPanelView.OpenChestAnimation) is not in audio/AudioCatalogue.json",
        "skeleton \"" + chest + "Generic_SkeletonData\" (played by ChestAnimator.Init, standing in for " + chest +
            "chest_7_SkeletonData) has no animation \"OpenMultiplePremium\"",
        panel + "field \"ConfirmButton\" is not set" + used,
        panel + "field \"ChestAnimator\" names MainCanvas/Chest, which has no UISkeletonComponent" + used,
        panel + "field \"ElementTemplate\" names MainCanvas/Plain, which has no EarnChestElementView" + used,
        panel + "list \"LevelSpotlist\" has 8 entries, not 9" + used,
        panel + "entry 3 of list \"LevelSpotlist\" has 3 SpotList entries, not 4" + used,
        "scenes/Main.json: MainCanvas/Tile EarnChestElementView: field \"CardBack\" is not set (used by "
        "EarnChestElementView.Init)",
        "scenes/Main.json: MainCanvas/Tile EarnChestElementView: list \"StarList\" has 4 entries, not 5 (used by "
        "EarnChestElementView.Init)",
        "scenes/Main.json: MainCanvas/Bonus EarnBonusChestPanelView: the skeleton \"Anim/In\" of field \"GlowAnimator\" "
        "has no animation \"Loop\"",
        "scenes/Main.json: MainCanvas/Bonus EarnBonusChestPanelView: field \"ChestAnimator\" names MainCanvas/Chest, "
        "which has no UISkeletonComponent (used by EarnBonusChestPanelView.TransitionInAnimation)",
    };
    EXPECT_EQ(problems, expected);
}

}  // namespace

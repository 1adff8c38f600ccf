// The view manager's services for panels: the currency gate, the reward and skill texts, placing a UI
// object over a world object, and the bundle-pack offers made once per product.
#include "screens/RegisterScreens.h"
#include "screens/collections/CollectionsTypes.h"
#include "screens/collections/store/MapPackPanelView.h"
#include "screens/collections/store/PurchaseCurrencyPanelView.h"
#include "screens/collections/store/PurchaseMapPiecePanelView.h"
#include "screens/collections/store/StarterPackPanelView.h"
#include "data/entities/UserPet.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "rules/UserService.h"
#include "support/RulesWorld.h"
#include "support/GameWorld.h"
#include "ui/ViewManager.h"
#include "ui/fit/TextColor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using testing_support::GameWorld;

TEST(ViewManagerServices, TheGateRunsTheCallbackWhenThePlayerCanPayAndOtherwiseOffersTheTopUp) {
    GameWorld game;
    ASSERT_TRUE(game.Start("Intro"));
    auto& views = game.Views();
    int paid = 0;
    // The callback runs inside this call, not on a later frame, which is why `paid` can be checked
    // on the next line.
    views.CheckCanSpendCurrency("Coin", 1000, [&] { ++paid; });
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(game.Sounds("play SFX_panel_open 1"), 0);
    // The new player holds 50 gems, as the last check confirms, so 51 is the smallest price that
    // fails. The top-up panel is given the full price of 51 and not the one gem that is missing.
    views.CheckCanSpendCurrency("Gem", 51, [&] { ++paid; });
    EXPECT_EQ(paid, 1) << "the callback is dropped";
    EXPECT_EQ(game.Sounds("play SFX_panel_open 1"), 1);
    EXPECT_TRUE(views.PurchaseCurrencyPanelView->IsShowing());
    EXPECT_TRUE(game.harness.LogContains("PurchaseCurrencyPanelView.Init(\"Gem\", 51)"));
    EXPECT_EQ(views.UserService()->UserData()->UserGem(), 50) << "the gate never spends";
}

// The map-piece offer of the map screen pays through the gate: bought, it closes, spends the gems,
// grants the pieces and calls back; too dear, it stays with the top-up offer over it.
TEST(ViewManagerServices, AMapPieceBuyPassesTheGemGateThenSpendsGrantsAndCallsBack) {
    GameWorld game{true};
    ASSERT_TRUE(game.Start("Map"));
    game.harness.RunSeconds(3);  // the cover and the loading screen are gone
    auto& views = game.Views();
    auto rules = views.UserService();
    // A reference to the live player data, so the amounts before the purchase have to be copied
    // out before the button is pressed.
    auto& data = *rules->UserData();
    ASSERT_TRUE(views.PurchaseMapPiecePanelView);
    auto& panel = *views.PurchaseMapPiecePanelView;
    const int price = rules->GetMapPiecePurchaseGem(2);
    // The two guards keep the test meaningful: a price of 0 would hide whether gems were spent,
    // and a price above the balance would send the first purchase to the top-up offer.
    ASSERT_GT(price, 0);
    ASSERT_LE(price, data.UserGem());
    const auto gems = data.UserGem();
    const auto pieces = data.UserMapPiece();
    int called = 0;
    // The callback captures locals by reference and runs during the tap below. Its own checks
    // would go unnoticed if it were not called, so `called` is compared afterwards.
    panel.Init(2, [&] {
        EXPECT_FALSE(panel.IsShowing()) << "closed before the callback";
        EXPECT_EQ(data.UserMapPiece(), pieces + 2);
        ++called;
    });
    game.harness.TapObject("UIRoot/PurchaseMapPiecePanel/Frame/BuyButton");
    EXPECT_EQ(called, 1);
    EXPECT_EQ(data.UserGem(), gems - price);
    EXPECT_EQ(data.UserMapPiece(), pieces + 2);

    // Empties the balance, so the price, known to be above 0, cannot be paid. The counter must
    // then stay at 1 and the pieces at their earlier sum.
    rules->SpendGem(static_cast<int>(data.UserGem()));
    panel.Init(2, [&] { ++called; });
    game.harness.TapObject("UIRoot/PurchaseMapPiecePanel/Frame/BuyButton");
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(panel.IsShowing());
    EXPECT_TRUE(views.PurchaseCurrencyPanelView->IsShowing());
    EXPECT_EQ(data.UserMapPiece(), pieces + 2);
}

TEST(ViewManagerServices, RewardTextsAreGroupedAndColouredByKindAndTheOutlineOnlyWhenAsked) {
    GameWorld game;
    ASSERT_TRUE(game.Start("Intro"));
    auto& views = game.Views();
    auto& object = engine::GameObject::Create("Label", nullptr, engine::TransformKind::Rect);
    auto& label = object.AddComponent<engine::Text>();
    // The outline sits on the same object as the label. UpdateRewardText is handed just the label
    // and has to find the outline from there.
    auto& outline = object.AddComponent<engine::Outline>();
    struct Case {
        const char* kind;
        engine::Color text;
        engine::Color outline;
    };
    const engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    // The two kinds of timed reward share the timer colours, and "Chest" covers a kind without
    // colours of its own, which falls back to white on black.
    for (const Case c : {Case{"Coin", kvx::TextColor::Coin, kvx::TextColor::CoinOutline},
                         Case{"Gem", kvx::TextColor::Gem, kvx::TextColor::GemOutline},
                         Case{"Energy", kvx::TextColor::Energy, kvx::TextColor::EnergyOutline},
                         Case{"Food", kvx::TextColor::Food, kvx::TextColor::FoodOutline},
                         Case{"TimesFive", kvx::TextColor::Timer, kvx::TextColor::TimerOutline},
                         Case{"TimesFiveAndTen", kvx::TextColor::Timer, kvx::TextColor::TimerOutline},
                         Case{"Chest", white, black}}) {
        // A marker colour, set again before each case. It shows a write that was not asked for,
        // and it keeps the previous case's outline from passing as this one's.
        const engine::Color untouched{0.1f, 0.2f, 0.3f, 0.4f};
        outline.SetEffectColor(untouched);
        views.UpdateRewardText(label, c.kind, 1234, false);
        EXPECT_EQ(label.GetText(), "1,234") << c.kind;
        EXPECT_EQ(label.GetColor(), c.text) << c.kind;
        EXPECT_EQ(outline.EffectColor(), untouched) << c.kind << ": the outline is left alone";
        views.UpdateRewardText(label, c.kind, 7, true);
        EXPECT_EQ(label.GetText(), "7");
        EXPECT_EQ(outline.EffectColor(), c.outline) << c.kind;
    }
}

TEST(ViewManagerServices, AWorldObjectAtTheScreenCentreLandsOnTheUICamerasCentre) {
    // Two portrait shapes, about 0.563 and 0.462 wide for a height of 1, because the mapping
    // between the two cameras must not depend on the aspect. The size is set before the start so
    // that the scene opens with it.
    for (auto [width, height] : {std::pair{640, 1136}, std::pair{1080, 2340}}) {
        GameWorld game;
        game.harness.SetScreen(width, height);
        ASSERT_TRUE(game.Start("Intro"));
        auto* main = engine::Camera::WithTag("MainCamera");
        auto* ui = engine::Camera::WithTag("UICamera");
        ASSERT_TRUE(main && ui);
        // The camera is moved off the origin and the object put straight ahead of it, 10 units
        // away. It is thus at the middle of the view although its own coordinates are not 0, and
        // copying the world position unchanged would fail.
        main->GetTransform().SetPosition({2, -3, -10});  // a scrolled board
        auto& world = engine::GameObject::Create("Entrance");
        world.GetTransform().SetPosition({2, -3, 0});
        auto& label = engine::GameObject::Create("Label", nullptr, engine::TransformKind::Rect);
        game.Views().UpdateWorldPos(label, world);
        const engine::Vec3 at = label.GetTransform().Position();
        const engine::Vec3 centre = ui->GetTransform().Position();
        EXPECT_NEAR(at.x, centre.x, 1e-4) << width << "x" << height;
        EXPECT_NEAR(at.y, centre.y, 1e-4) << width << "x" << height;
        // The object's depth is 0 - (-10) = 10, and the label must lie at that same distance in
        // front of the UI camera.
        EXPECT_NEAR(at.z, centre.z + 10, 1e-4) << "the depth in front of the camera is kept";
    }
}

// A view manager on a small configuration of pets, skill texts and bundle packs, with pack templates for
// products 601 and 611 only.
constexpr std::string_view kSeed = R"(
INSERT INTO pet (pet_id, active_skill_id, passive_skill_id) VALUES (1, 105, 0), (2, 107, 201);
INSERT INTO pet_level (pet_id, level, active_skill_chance, active_skill_amount, active_skill_duration,
                       passive_skill_amount) VALUES (1, 1, 0.15, 0.25, 90, 0), (2, 1, 0, 2, 0, 0.1);
INSERT INTO other_text (other_text_type, reference_id, text_en) VALUES
  ('SkillDescription', 105, '[AMOUNT] x, [PERCENTAGE]% for [DURATION] at [CHANCE]% ([PERCENTAGE]%)'),
  ('SkillDescription', 107, '[AMOUNT] gems'), ('SkillDescription', 201, '+[AMOUNT] / [PERCENTAGE]%');
INSERT INTO bundle_pack_config (store_product_id, pack_type) VALUES
  (601, 'Starter'), (602, 'Starter'), (611, 'Map'), (612, 'Map'), (701, 'Event');
)";

// A lighter world than GameWorld: the rules on a small database, with a view manager built by hand
// and one layer for the packs. The base constructor takes both seeds joined, so the rows are there
// before the body runs.
struct ServicesWorld : rulestest::RulesWorld {
    ServicesWorld() : RulesWorld(std::string(testing_support::kSmallSeed) + std::string(kSeed)) {
        // The templates name their components as text, so the types must be registered before a
        // pack is made from its file.
        kvx::RegisterCollectionsTypes(harness.GetPlatform().GetTypes());
        WriteTemplate("StarterPackPanelView601", "StarterPackPanelView");
        WriteTemplate("MapPackPanelView611", "MapPackPanelView");
        views = &engine::GameObject::Create("ViewManager").AddComponent<kvx::ViewManager>();
        kvx::RegisterScreens(*views);
        tavro::SC::RegisterSingleton(tavro::ShareComponent(*views));
        depth3 = &engine::GameObject::Create("Depth3", nullptr, engine::TransformKind::Rect);
        views->Depth3 = &depth3->GetTransform();
    }
    // A template that does not fill its parent yet.
    void WriteTemplate(const std::string& name, const std::string& view) {
        const auto file = package.Content() / "Prefabs/UI/BundlePack" / (name + ".json");
        // An output stream does not create missing folders, so they are made first. The stream is
        // a temporary that closes at the end of its statement, which leaves the file complete for
        // the first ShowBundlePack.
        std::filesystem::create_directories(file.parent_path());
        // The offset (5, 7), the size change (-30, -40) and the scale of 2 are there to be reset
        // by the view manager. The name and the view go into the JSON as they are, so they must
        // not contain quotes.
        std::ofstream(file) << R"({"objects": [{"name": ")" << name << R"(", "active": false, "scale": [2, 2, 1],
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [5, 7], "sizeDelta": [-30, -40]},
            "components": [{"type": ")" << view << R"("}]}]})";
    }
    // Counts the direct children of the layer, so a panel placed under another parent would not be
    // counted.
    std::size_t Made() const { return depth3->Children().size(); }

    kvx::ViewManager* views = nullptr;
    engine::GameObject* depth3 = nullptr;
};

TEST(ViewManagerServices, SkillTextsTakeTheLevelsNumbersInTheGeneralFormAndAPetWithoutPassiveLeavesItsLabel) {
    ServicesWorld w;
    w.db.Connection().Execute("INSERT INTO user_pet (pet_id, level) VALUES (2, 1)");
    // The row was inserted after the world was built, so the rules have to read the player's pets
    // again.
    w.rules->InitUserPet();
    auto& object = engine::GameObject::Create("Texts", nullptr, engine::TransformKind::Rect);
    auto& active = object.AddComponent<engine::Text>();
    auto& passive = engine::GameObject::Create("Passive", nullptr, engine::TransformKind::Rect).AddComponent<engine::Text>();
    passive.SetText("kept");

    // Pet 1 is not hatched: its level-1 row gives the numbers.
    const auto pet1 = w.rules->GetUserPet(1);
    ASSERT_TRUE(pet1 && !pet1->CurrentPetLevel());
    w.views->UpdateSkillDescriptionText(*pet1, &active, &passive);
    // From the row of pet 1: the amount 0.25 stays as it is, as a percentage it is 0.25 x 100 =
    // 25, the duration of 90 s becomes "1m 30s" and the chance 0.15 becomes 15. The percentage
    // stands twice in the text, and both places must be filled.
    EXPECT_EQ(active.GetText(), "0.25 x, 25% for 1m 30s at 15% (25%)");
    EXPECT_EQ(passive.GetText(), "kept") << "no passive skill";

    w.views->UpdateSkillDescriptionText(*w.rules->GetUserPet(2), &active, &passive);
    // The whole number 2 is written without decimals, while 0.1 keeps its one. Pet 2 has a passive
    // skill, so this time the marker text is replaced.
    EXPECT_EQ(active.GetText(), "2 gems");
    EXPECT_EQ(passive.GetText(), "+0.1 / 10%");
}

TEST(ViewManagerServices, APackPanelIsMadeOnceFillingDepth3AndReinitialisedOnEveryLaterOffer) {
    ServicesWorld w;
    w.views->ShowBundlePack(601, true);
    ASSERT_EQ(w.Made(), 1u);
    EXPECT_TRUE(w.views->IsBundlePackAuto);
    auto starter = w.views->StarterPackPanelViewDict.at(601);
    ASSERT_TRUE(starter);
    EXPECT_TRUE(starter->IsShowing());
    auto* rect = starter->GetTransform().As<engine::RectTransform>();
    EXPECT_EQ(rect->AnchoredPosition(), (engine::Vec2{0, 0}));
    EXPECT_EQ(rect->SizeDelta(), (engine::Vec2{0, 0})) << "both offsets 0: it fills the layer";
    EXPECT_EQ(rect->LocalScale(), (engine::Vec3{1, 1, 1}));
    // Closed between the offers, so that the second one has to show the same panel again.
    starter->Close();

    w.harness.Log().Clear();
    w.views->ShowBundlePack(601, false);
    EXPECT_EQ(w.Made(), 1u) << "nothing is made again";
    // The flag follows the argument of the latest call, also when the panel already exists.
    EXPECT_FALSE(w.views->IsBundlePackAuto);
    EXPECT_TRUE(starter->IsShowing());
    EXPECT_TRUE(w.harness.Log().Has("StarterPackPanelView.Init(601)"));

    w.views->ShowBundlePack(611, true);
    // Map packs are kept in a dictionary of their own but share the layer with the starter packs,
    // hence two children.
    EXPECT_EQ(w.Made(), 2u);
    EXPECT_TRUE(w.views->MapPackPanelViewDict.at(611)->IsShowing());
}

TEST(ViewManagerServices, APackWithoutTemplateOrConfigurationIsWarnedOfAndAnEventPackOpensNothing) {
    ServicesWorld w;
    w.views->ShowBundlePack(602, true);
    w.views->ShowBundlePack(612, true);
    w.views->ShowBundlePack(701, true);
    w.views->ShowBundlePack(999, true);
    // Four calls leave three warnings: 602 and 612 are configured but have no template, 999 has no
    // configuration, and the event pack 701 passes in silence. The whole list is compared, so
    // order and number count as well.
    EXPECT_EQ(w.harness.Log().Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"no prefab found for starter pack 602", "no prefab found for map pack 612",
                                        "no bundle pack config for store product 999"}));
    EXPECT_EQ(w.Made(), 0u);
    // A failed load must not leave an empty entry behind, which a later offer could take for an
    // existing panel.
    EXPECT_TRUE(w.views->StarterPackPanelViewDict.empty());
    EXPECT_TRUE(w.views->MapPackPanelViewDict.empty());
}

}  // namespace

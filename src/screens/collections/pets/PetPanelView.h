#pragma once
// The pet screen of the map scene (a stop-time panel), opened by the map screen's pet button: one pet at
// a time on a small stage, browsing every pet of the player (those not owned shown black with their card
// set's icon), equipping, feeding (the active skill cast for the level's food, then a cooldown), the info
// page on how to get and upgrade the pet, and the shortcut to its card set. It drives tutorials 902 (the
// feed, finished by feeding) and 903 (the closing dialog after the first feed).
//
// Everything it plays runs on real time, also at time scale 0, with the overlay's input blocker up:
//   intro, first opening   2.7 s: the top bar slides down, the stage zooms in, the banner drops, the pet
//                          and the lower panel come in; then the blocker comes down and, until 903 is
//                          finished, the info page opens;
//   browsing               0.15 s slide out, then the next pet's intro from its slide in: 1.0 s after
//                          its Init;
//   feeding                1 s glow, 0.3 s glow out, "Jump" once (then "Active"), the cast at 1.3 s +
//                          the length of "Jump"; an instant skill (106 to 108) ends there, the overlay's
//                          reward panel then calls UpdateFeedButton; a timed skill flashes its box twice
//                          and recomputes the feed button 0.9 s after the cast.
// A feed is taken only for an owned pet, with the food at hand, no cooldown and no feed running; any
// other tap does nothing. The food and what an instant skill pays are recorded under "feed".
//
// The top bar carries its own canvas: during the intro it sorts 7 above the map scene's canvas, after it
// 3 above it, so it stays below the main scene's panels (an instant skill's reward) and transitions.
// Opened for no pet (0: none equipped) or an unknown one, it shows the first pet of the list (with a
// warning for an unknown id).

#include "data/entities/UserData.h"
#include "data/entities/UserMap.h"
#include "data/entities/UserPet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "screens/collections/chests/RevealTweens.h"
#include "ui/Animators.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kvx {

class PetPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(PetPanelView)

public:
    // The top bar's order above the map scene's canvas (-20): during the intro, and after it.
    static constexpr int kMapCanvasOrder = -20;
    static constexpr int kIntroTopBarOrder = kMapCanvasOrder + 7;
    static constexpr int kTopBarOrder = kMapCanvasOrder + 3;
    static constexpr float kSlideDistance = 480;
    static constexpr float kWideAspect = 0.7f;
    static constexpr engine::Vec2 kWideTreePosition{0, -62};
    static constexpr engine::Color kSkillDescriptionColor{89 / 255.f, 88 / 255.f, 104 / 255.f, 1};
    static constexpr engine::Color kGreyIcon{0.5f, 0.5f, 0.5f, 1};
    static constexpr std::string_view kGreenButton = "button_green";
    static constexpr std::string_view kGreyButton = "button_grey";

    // Set in the scene.
    engine::Ref<engine::Canvas> TopBarCanvas;
    engine::Ref<engine::RectTransform> TopBarRect;
    engine::Ref<engine::RectTransform> LeftTreeRect;
    engine::Ref<engine::RectTransform> RightTreeRect;
    engine::Ref<engine::RectTransform> GroundRect;
    engine::Ref<engine::RectTransform> ForegroundRect;
    engine::Ref<engine::RectTransform> PetNameBannerRect;
    engine::Ref<engine::GameObject> PetNameUnlockedContainer;
    engine::Ref<engine::Text> PetLevelText;
    engine::Ref<engine::Text> PetNameText;
    engine::Ref<engine::GameObject> PetNameLockedContainer;
    engine::Ref<engine::CanvasGroup> GlowCanvasGroup;
    engine::Ref<engine::Button> PetInfoButton;
    engine::Ref<engine::RectTransform> PetContainerRect;
    engine::Ref<::kvx::PetAnimator> PetAnimator;
    engine::Ref<engine::GameObject> PetFeedGlow;
    engine::Ref<engine::Button> EquipButton;
    engine::Ref<engine::GameObject> EquippedIcon;
    engine::Ref<engine::Button> PrevButton;
    engine::Ref<engine::Button> NextButton;
    engine::Ref<engine::RectTransform> BackgroundBottomRect;
    engine::Ref<engine::RectTransform> ForegroundBottomRect;
    engine::Ref<engine::Text> LockedText;
    engine::Ref<engine::Image> LockedCardSetIcon;
    engine::Ref<engine::GameObject> UnlockedContainer;
    engine::Ref<engine::GameObject> PassiveSkillContainer;
    engine::Ref<engine::Image> PassiveSkillIcon;
    engine::Ref<engine::Text> PassiveSkillNameText;
    engine::Ref<engine::Text> PassiveSkillDescriptionText;
    engine::Ref<engine::GameObject> ActiveSkillContainer;
    engine::Ref<engine::Image> ActiveSkillIcon;
    engine::Ref<engine::Text> ActiveSkillNameText;
    engine::Ref<engine::Text> ActiveSkillDescriptionText;
    engine::Ref<engine::GameObject> ActiveSkillCooldownBlock;
    engine::Ref<engine::GameObject> NormalFrame;
    engine::Ref<engine::GameObject> ActiveFrame;
    engine::Ref<engine::Text> ActiveSkillRemainTimeText;
    engine::Ref<engine::Image> ActiveSkillCover;
    engine::Ref<engine::Text> CurrentFoodText;
    engine::Ref<engine::Button> FeedButton;
    engine::Ref<engine::Image> FeedButtonBackground;
    engine::Ref<engine::Image> FeedIcon;
    engine::Ref<engine::Text> FeedButtonText;
    engine::Ref<engine::Text> CooldownRemainTimeText;
    engine::Ref<engine::GameObject> PetInfoContainer;
    engine::Ref<engine::GameObject> PetInfoContent;
    engine::Ref<engine::Text> PetInfoText1;
    engine::Ref<engine::Text> PetInfoText2;
    engine::Ref<engine::Text> PetInfoText3;
    engine::Ref<engine::Button> CardSetButton;

    // Shows the pet `petId` (0 or unknown: the first pet of the list).
    void Init(int petId);
    void OnEquipButtonClick();
    void OnFeedButtonClick();
    void OnPrevButtonClick();
    void OnNextButtonClick();
    void OnPetInfoButtonClick();
    void OnClosePetInfoButtonClick();
    void OnCardSetButtonClick();
    void OnCostumeButtonClick();
    void Close() override;
    // Recomputes the feed control: its cooldown text, or green and tappable with the food at hand.
    void UpdateFeedButton();
    void OnUserFoodChanged();
    void OnEquippedPetIdChanged();
    void OnActiveSkillRemainTimeChanged();
    void OnFeedCooldownRemainTimeChanged();
    void UpdateFlag();
    void RefreshPrevNextButton();
    engine::Task TransitionInAnimation();
    engine::Task FeedAnimation();
    engine::Task ShowPetInfoContainerAnimation();

    const std::shared_ptr<UserPet>& CurrentPet() const { return _currentPet; }
    bool IsFeeding() const { return _feeding; }

private:
    void Block();
    void Unblock();
    void Browse(const std::shared_ptr<UserPet>& pet, float slideTo);
    void ReleaseSubscriptions();
    // The info page's three lines for the pet shown.
    void FillPetInfo();

    std::shared_ptr<UserData> _userData;
    std::vector<std::shared_ptr<UserPet>> _userPetList;
    std::shared_ptr<UserPet> _prevPet;
    std::shared_ptr<UserPet> _currentPet;
    std::shared_ptr<UserPet> _nextPet;
    std::shared_ptr<UserMap> _currentMap;
    bool _afterPetTutorial = false;
    bool _feeding = false;
    bool _blocking = false;
    std::vector<std::shared_ptr<engine::Disposable>> _subscriptions;
    RevealTweens _tweens;
};

}  // namespace kvx

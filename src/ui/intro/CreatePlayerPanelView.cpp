/*
 * Offers a ready-made guest name, keeps the confirm button in step with the field, and passes the
 * confirmed name to the user rules, with the button test and the stored name both going through
 * TrimBlanks so that they agree on what counts as empty.
 */
#include "ui/intro/CreatePlayerPanelView.h"

#include "engine/core/GameObject.h"
#include "framework/SecureRandom.h"
#include "rules/UserService.h"
#include "ui/intro/IntroEnd.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>

namespace kvx {

QV_DEFINE_COMPONENT(CreatePlayerPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(PlayerNameText);
    QV_FIELD(ConfirmButton);
    QV_METHOD(OnInputFieldUpdated);
    QV_METHOD(OnConfirmButtonClick);
}

namespace {

// Matches ASCII blanks only; the bytes of other UTF-8 characters never match, so trimming cannot
// cut one in half.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// Narrows the view from both ends and copies once at the end. Inner blanks stay: "  Ann Lee "
// gives "Ann Lee", and a text of blanks gives "".
std::string CreatePlayerPanelView::TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Four digits is a minimum width, not a limit: 12345 would give "Guest12345".
std::string CreatePlayerPanelView::GuestName(int number) { return fmt::format("{}{:04d}", kGuestPrefix, number); }

void CreatePlayerPanelView::Init() {
    Show();
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    if (PlayerNameText) {
        PlayerNameText->SetText(GuestName(tavro::SecureRandom::Range(0, 9999)));
        PlayerNameText->keyboardType = engine::KeyboardType::NamePhonePad;
        PlayerNameText->ActivateInputField();
    }
    // Called directly, so the button is right from the start without relying on a change event
    // from SetText.
    UpdateConfirmButton();
}

void CreatePlayerPanelView::UpdateConfirmButton() {
    const bool named = PlayerNameText && !TrimBlanks(PlayerNameText->GetText()).empty();
    if (ConfirmButton) ConfirmButton->GetGameObject().SetActive(named);
}

void CreatePlayerPanelView::OnInputFieldUpdated() { UpdateConfirmButton(); }

void CreatePlayerPanelView::OnConfirmButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    if (auto rules = UserService(); rules && PlayerNameText) rules->UpdateUserPlayer(TrimBlanks(PlayerNameText->GetText()));
    EndIntro(*this);
}

}  // namespace kvx

// The content that src/ui addresses.
#include "devtools/AddressedContent.h"

namespace kvx {

void AddAddressedByUi(AddressedContent& content) {
    Append(content.scenes, {
                               {"MainScene", "Opening"},
                           });
    Append(content.audio, {
                              {"SFX_button_general", "SoundManager.PlayButtonGeneral"},
                              {"SFX_panel_open", "SoundManager.PlayPanelOpen"},
                              {"SFX_panel_close", "SoundManager.PlayButtonClose"},
                              {"SFX_welcome_dialog", "LoadingScreenView.Init"},
                              {"BG_map", "LoadingScreenView.PlayCloseAnimation"},
                          });
    Append(content.resources, {
                                  {"Textures/splash", ResourceKind::Picture, "GameOverlayView.ShowTransitionIn"},
                                  {"Textures/dungeon_transition", ResourceKind::Picture, "GameOverlayView.ShowTransitionIn"},
                                  {"Textures/attack_transition", ResourceKind::Picture, "GameOverlayView.ShowTransitionIn"},
                              });
}

}  // namespace kvx

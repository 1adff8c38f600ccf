// The content that src/devtools addresses.
#include "devtools/addressed/AddressedContent.h"
#include "devtools/cheat/CheatPanelView.h"

namespace kvx {

void AddAddressedByDevtools(AddressedContent& content) {
    // The cheat panel captions its three switches, and each of its commands is reached by a button only.
    content.fields.push_back({"Map", "CheatPanelView", {"ToggleSlotRewardText", "MusicButtonText", "SoundButtonText"},
                              {}, "CheatPanelView.Init"});
    AddressedHandlers commands{"Map", "CheatPanelView", {}, "the cheat panel's commands"};
    for (std::string_view command : CheatPanelView::kCommands) commands.handlers.push_back(CheatPanelView::HandlerOf(command));
    content.handlers.push_back(std::move(commands));
}

}  // namespace kvx

// The content that src/app addresses.
#include "devtools/addressed/AddressedContent.h"

namespace kvx {

void AddAddressedByApp(AddressedContent& content) {
    Append(content.scenes, {
                               {"Opening", "RunApp (the start-up scene)"},
                               {"MainScene", "ProjectRoot.ResetGame"},
                           });
}

}  // namespace kvx

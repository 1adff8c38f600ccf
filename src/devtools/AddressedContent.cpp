#include "devtools/AddressedContent.h"

namespace kvx {

AddressedContent GameAddressedContent() {
    AddressedContent content;
    AddAddressedByApp(content);
    AddAddressedByUi(content);
    AddAddressedByMap(content);
    return content;
}

}  // namespace kvx

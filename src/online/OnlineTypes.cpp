/*
 * Enters the components of the online layer in the registry it is given, one Register call for
 * each type, so another component needs its own call.
 */
#include "online/OnlineTypes.h"

#include "engine/core/TypeRegistry.h"
#include "online/AppsFlyerService.h"
#include "online/FacebookService.h"
#include "online/IronSourceService.h"
#include "online/KVXServerService.h"
#include "online/MailService.h"

namespace kvx {

void RegisterOnlineTypes(engine::TypeRegistry& types) {
    types.Register<tavro::FacebookService>();
    types.Register<tavro::IronSourceService>();
    types.Register<AppsFlyerService>();
    types.Register<KVXServerService>();
    types.Register<tavro::MailService>();
}

}  // namespace kvx

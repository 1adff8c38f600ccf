#include "online/TenjinService.h"

#include "engine/Platform.h"

namespace kvx {

void TenjinService::Init() {
    _instance =
        std::make_unique<sdk::AttributionClient>(engine::Platform::Current().GetSettings().GetString(kApiKeySetting));
    _instance->OptOutParams(std::vector<std::string>(kOptOutParams.begin(), kOptOutParams.end()));
    _instance->Connect();
}

}  // namespace kvx

#include "support/RulesWorld.h"

namespace rulestest {

RulesWorld::RulesWorld(std::string_view seed, bool realHttp)
    : package(seed),
      harness(engine::HarnessOptions{.content = package.Content(), .dataDir = data.Path(), .realHttp = realHttp}),
      db(package, data.Path()),
      rules(std::make_shared<kvx::UserService>()) {
    tavro::SC::RegisterSingleton(rules);
}

void RulesWorld::Commit() {
    rules->CommitUnitOfWork();
    rules->CommitDatabase();
}

}  // namespace rulestest

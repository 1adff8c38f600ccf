/*
 * Assembles the fixture in member order: the package and data folder come first, the platform
 * starts on them, then the database is connected and the rules service is made. The finished
 * service is registered as a singleton, so code that asks the container gets the same object as
 * `rules`.
 */
#include "support/RulesWorld.h"

#include "support/AssetFile.h"

#include <filesystem>
#include <fstream>

namespace rulestest {

namespace {

// The package's content with the shipped files in it.
std::filesystem::path ContentWith(const testing_support::GamePackage& package, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        const auto path = package.Content() / file;
        std::filesystem::create_directories(path.parent_path());
        // A shipped file that cannot be read becomes an empty file in the package.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << testing_support::ReadAssetFile(file).value_or("");
    }
    return package.Content();
}

}  // namespace

RulesWorld::RulesWorld(std::string_view seed, bool realHttp, const std::vector<std::string>& shippedFiles)
    : package(seed),
      harness(engine::HarnessOptions{
          .content = ContentWith(package, shippedFiles), .dataDir = data.Path(), .realHttp = realHttp}),
      db(package, data.Path()),
      rules(std::make_shared<kvx::UserService>()) {
    tavro::SC::RegisterSingleton(rules);
}

void RulesWorld::Commit() {
    // The unit of work goes first, so that its changes are part of what the database commit
    // writes.
    rules->CommitUnitOfWork();
    rules->CommitDatabase();
}

}  // namespace rulestest

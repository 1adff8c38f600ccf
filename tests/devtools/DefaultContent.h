#pragma once
// The default game content for tests: the seed files of assets/config/ in the order the package build runs
// them (file names ascending), as one script for testing_support::GamePackage.

#include "support/AssetFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace devtoolstest {

inline std::string DefaultContentSql() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::kAssetDir / "config"))
        if (entry.path().extension() == ".sql") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string sql;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        sql += text.str() + "\n";
    }
    return sql;
}

}  // namespace devtoolstest

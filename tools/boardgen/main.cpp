// Expands board descriptions into the board prefabs they describe:
//   quorvell_boardgen assets/boards/map1.json [more descriptions] [--assets assets] [--check]
// writes <assets>/Prefabs/World/Map/Map<n>.json, AttackMap<n>.json and the buildings' looks for each map
// board, and <assets>/Prefabs/World/Dungeon/<name>Table.json for each dungeon table (the assets folder
// defaults to the one above the description's folder); --check writes nothing and fails when a committed
// file differs from its description.
#include "BoardGen.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App cli{"Expands board descriptions into the map board and dungeon table prefabs"};
    cli.footer(boardgen::kDescriptionFormat);
    std::vector<std::string> descriptions;
    std::string assets;
    bool check = false;
    cli.add_option("descriptions", descriptions, "Board description files")->required()->check(CLI::ExistingFile);
    cli.add_option("--assets", assets, "The content folder that receives the prefabs");
    cli.add_flag("--check", check, "Compare with the committed prefabs instead of writing them");
    CLI11_PARSE(cli, argc, argv);
    int failed = 0;
    for (const std::string& file : descriptions) {
        boardgen::Board board = boardgen::ExpandFile(file);
        for (const auto& problem : board.problems) std::fprintf(stderr, "%s: %s\n", file.c_str(), problem.c_str());
        if (!board.problems.empty()) {
            ++failed;
            continue;
        }
        std::filesystem::path root =
            assets.empty() ? std::filesystem::path(file).parent_path().parent_path() : std::filesystem::path(assets);
        bool ok = true;
        for (const boardgen::GeneratedFile& generated : boardgen::Files(board)) {
            std::filesystem::path out = root / (generated.path + ".json");
            const std::string text = boardgen::FormatContent(generated.content);
            if (check) {
                std::ifstream in(out, std::ios::binary);
                std::stringstream committed;
                committed << in.rdbuf();
                if (!in || committed.str() != text) {
                    std::fprintf(stderr, "%s: %s differs from its description\n", file.c_str(), out.string().c_str());
                    ok = false;
                }
                continue;
            }
            std::error_code ec;
            std::filesystem::create_directories(out.parent_path(), ec);
            std::ofstream o(out, std::ios::binary | std::ios::trunc);
            o << text;
            if (!o.flush()) {
                std::fprintf(stderr, "%s: cannot write %s\n", file.c_str(), out.string().c_str());
                ok = false;
            }
        }
        if (!ok) ++failed;
        else if (!check)
            std::printf("%s -> %s and %zu more files\n", file.c_str(), (root / (board.prefab + ".json")).string().c_str(),
                        boardgen::Files(board).size() - 1);
    }
    return failed ? 1 : 0;
}

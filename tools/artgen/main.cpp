// Draws the placeholder art of the game from its description:
//   quorvell_artgen --description assets/art/sprites.jsonc --out build/generated/assets [--sheet-scene FILE]
// writes Atlases/<atlas>.png and Atlases/<atlas>.json for every atlas and <path>.png for every picture
// below --out; --sheet-scene also writes a scene that shows every sprite with its name
// (build/quorvell --headless --scene FILE --screenshot sheet.png).
#include "ArtGen.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    CLI::App cli{"Draws the placeholder art (atlas pages, their catalogues and pictures) from one description"};
    cli.footer(artgen::kDescriptionFormat);
    std::string description, out, sheet;
    cli.add_option("--description", description, "The art description file")->required()->check(CLI::ExistingFile);
    cli.add_option("--out", out, "The folder that receives Atlases/ and the pictures")->required();
    cli.add_option("--sheet-scene", sheet, "Also write a scene file showing every sprite");
    CLI11_PARSE(cli, argc, argv);
    try {
        const artgen::Description d = artgen::LoadDescription(description);
        artgen::Generate(d, out);
        if (!sheet.empty()) artgen::WriteSheetScene(d, sheet);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvell_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

// The game executable.
#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"Quorvell"};
    bool version = false;
    cli.add_flag("--version", version, "Print the version and exit");
    CLI11_PARSE(cli, argc, argv);
    if (version) {
        std::printf("quorvell %s\n", QUORVELL_VERSION);
        return 0;
    }
    return 0;
}

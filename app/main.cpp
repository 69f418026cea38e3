// Entry point: the headless driver for now; the window comes with the desktop backend.
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::cout << "usage: lumora [--headless] [--script FILE]\n";
            return 0;
        }
    }
    return 0;
}

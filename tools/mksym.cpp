// Placeholder until the data tool lands: writes an empty output file.
#include <cstdio>
int main(int argc, char** argv) {
    if (argc < 3) return 1;
    std::FILE* f = std::fopen(argv[2], "wb");
    return f && std::fclose(f) == 0 ? 0 : 1;
}

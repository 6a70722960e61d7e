// duvo-war: plays one A.I War from a given opening, with the players of ai/
// ("fast") or the straight reference players ("reference"), and prints it
// line by line. tools/callgrind.sh counts the instructions of PlayOneAiWar.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ai/reference/RefAiWar.h"

[[gnu::noinline]] std::vector<std::string> PlayOneAiWar(bool bReference, int nCol, int nRow) {
    return bReference ? RefAiWar(nCol, nRow) : FastAiWar(nCol, nRow);
}

int main(int argc, char** argv) {
    int nCol = -1;
    int nRow = -1;
    char comma = 0;
    const bool bKnown =
        argc == 3 && (std::strcmp(argv[1], "fast") == 0 || std::strcmp(argv[1], "reference") == 0);
    if (!bKnown || std::sscanf(argv[2], "%d%c%d", &nCol, &comma, &nRow) != 3 || comma != ',' ||
        nCol < 0 || nCol > 18 || nRow < 0 || nRow > 18) {
        std::fprintf(stderr, "usage: duvo-war fast|reference C,R   (C and R from 0 to 18)\n");
        return 2;
    }
    for (const std::string& line : PlayOneAiWar(argv[1][0] == 'r', nCol, nRow)) {
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

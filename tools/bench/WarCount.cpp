// duvo-war: plays one A.I War from a given opening, with the players of ai/
// ("fast") or the straight reference players ("reference"), and prints it
// line by line. tools/callgrind.sh counts the instructions of PlayOneAiWar.
//
// --signature prints the signature of all 361 A.I Wars that
// tests/data/aiwar.signature keeps; --transcripts prints those games as
// duvo-match would, one after the other, to see which of them changed.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "WarSignature.h"
#include "tools/bench/RefAiWar.h"
#include "tools/common/Text.h"

[[gnu::noinline]] std::vector<std::string> PlayOneAiWar(bool bReference, int nCol, int nRow) {
    return bReference ? RefAiWar(nCol, nRow) : FastAiWar(nCol, nRow);
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--signature") == 0) {
        std::printf("%s\n", AiWarSignature().c_str());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--transcripts") == 0) {
        std::fputs(AllAiWarTranscripts().c_str(), stdout);
        return 0;
    }
    int nCol = -1;
    int nRow = -1;
    const bool bKnown =
        argc == 3 && (std::strcmp(argv[1], "fast") == 0 || std::strcmp(argv[1], "reference") == 0);
    if (!bKnown || !ParseCellText(argv[2], nCol, nRow)) {
        std::fprintf(stderr,
                     "usage: duvo-war fast|reference C,R   (C and R from 0 to 18)\n"
                     "       duvo-war --signature | --transcripts\n");
        return 2;
    }
    for (const std::string& line : PlayOneAiWar(argv[1][0] == 'r', nCol, nRow)) {
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

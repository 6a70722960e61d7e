// Every A.I War, from each of the 361 opening cells, hashed into one
// signature that the tree keeps: a change of any stone anywhere fails here
// until the signature is renewed on purpose.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "WarSignature.h"
#include "support/Process.h"

namespace {

TEST(AiWarSignatureTest, EveryOpeningPlaysTheRecordedGame) {
    std::ifstream file(DUVO_SIGNATURE_FILE);
    std::string kept;
    file >> kept;
    ASSERT_FALSE(kept.empty()) << "cannot read " << DUVO_SIGNATURE_FILE;
    EXPECT_EQ(AiWarSignature(), kept)
        << "A stone of some A.I War has changed. If that is meant, renew the signature:\n"
        << "  build/bin/duvo-war --signature > tests/data/aiwar.signature\n"
        << "and to see which games moved, diff `build/bin/duvo-war --transcripts` of a build\n"
        << "before the change against one after it.";
}

// The signature hashes what duvo-match prints: openings from the corners, the
// centre, the long game from 9,3 and one with a refused stone.
TEST(AiWarSignatureTest, TranscriptIsWhatDuvoMatchPrints) {
    for (const char* opening : {"0,0", "18,18", "9,9", "9,3", "13,7"}) {
        int col = 0;
        int row = 0;
        ASSERT_EQ(std::sscanf(opening, "%d,%d", &col, &row), 2);
        const ProcessResult match = RunProcess(DUVO_MATCH, {"--opening", opening});
        ASSERT_EQ(match.exitCode, 0) << opening << "\n" << match.err;
        EXPECT_EQ(AiWarTranscript(col, row), match.out) << opening;
    }
}

}  // namespace

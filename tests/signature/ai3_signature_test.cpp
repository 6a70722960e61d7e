// A.I 3's answers to fixed positions at fixed node budgets, hashed into one
// signature that the tree keeps: a change to any move, score, depth or node
// count of them fails here until the signature is renewed on purpose, and
// the commit that renews it says that A.I 3's moves change.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tools/ai3-bench/Ai3Signature.h"
#ifdef DUVO_AI3_BENCH
#include "support/Process.h"
#endif

namespace {

std::string KeptSignature() {
    std::ifstream file(DUVO_SIGNATURE_FILE);
    std::string kept;
    file >> kept;
    return kept;
}

TEST(Ai3SignatureTest, EveryPositionGetsTheRecordedAnswer) {
    const std::string kept = KeptSignature();
    ASSERT_FALSE(kept.empty()) << "cannot read " << DUVO_SIGNATURE_FILE;
    EXPECT_EQ(Ai3Signature(), kept)
        << "An answer of A.I 3 has changed. If that is meant, renew the signature:\n"
        << "  build/bin/duvo-ai3-bench --signature > tests/data/ai3.signature\n"
        << "and to see which answers moved, diff `build/bin/duvo-ai3-bench --signature-lines`\n"
        << "of a build before the change against one after it. These are now:\n"
        << Ai3SignatureTranscript();
}

// The searches are the same on a second run in the same process: nothing
// carries over from one to the next.
TEST(Ai3SignatureTest, SameTranscriptTwice) {
    EXPECT_EQ(Ai3SignatureTranscript(), Ai3SignatureTranscript());
}

#ifdef DUVO_AI3_BENCH
TEST(Ai3SignatureTest, BenchPrintsTheSignatureAsOneLine) {
    const ProcessResult bench = RunProcess(DUVO_AI3_BENCH, {"--signature"});
    ASSERT_EQ(bench.exitCode, 0) << bench.err;
    EXPECT_EQ(bench.out, Ai3Signature() + "\n");
}
#endif

}  // namespace
